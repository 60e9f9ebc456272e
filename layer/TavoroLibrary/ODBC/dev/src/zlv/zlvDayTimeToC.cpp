/*
 * zlvDayTimeToC.cpp: server INTERVAL DAY TO SECOND values (indicators DAY
 * to MINUTE TO SECOND) to C text, binary, integers, SQL_C_NUMERIC and the
 * ten day-time SQL_INTERVAL_STRUCT types.
 *
 * The image, its indicator and the column's precisions come from the
 * server: all of them are checked before they size a text, choose a field
 * or fill a structure.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>
#include <dtl.h>

namespace
{

/* The value split into magnitudes, with the column's precisions. */
typedef struct zlvDayTimeFields
{
    // Not below zero: the checks before the split refuse STL_INT32_MIN, the one day count whose
    // magnitude does not fit 32 bits.
    stlInt32 mDay;
    // Hour, minute and second stay within one day, because the time part is checked to be shorter
    // than a day before it is split. The folding sums below rely on that.
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    // 0 to 999999. It has to be multiplied by 1000 before it goes into an SQL_INTERVAL_STRUCT,
    // which counts billionths of a second.
    stlInt32 mFraction;              /* microseconds */
    // One sign for the whole value. A single flag is enough because a day count and a time part of
    // opposite signs are refused before the split.
    stlBool  mIsNegative;
    stlInt64 mLeadingPrecision;      /* 1..6, the not-applicable marker taken as 6 */
    stlInt64 mFractionalPrecision;   /* 0..6 for the indicators with seconds, else 0 */
} zlvDayTimeFields;

// Asked about source and target indicators alike: for a source it decides whether the column's
// scale matters, for a target whether the second and fraction fields are filled.
stlBool zlvHasSeconds( dtlIntervalIndicator aIndicator )
{
    return ( ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND ) ) ? STL_TRUE : STL_FALSE;
}

/* The microseconds every value of an indicator is a whole multiple of. */
stlInt64 zlvLastFieldUnit( dtlIntervalIndicator aIndicator )
{
    // The result is used as a divisor for the time part. A DAY TO MINUTE image holding 90 seconds
    // gives 90000000 % 60000000 = 30000000, which is not 0, so it is refused.
    switch( aIndicator )
    {
        // As the time part is also checked to be under one day in size, being a multiple of a
        // whole day leaves 0 as its one valid value.
        case DTL_INTERVAL_INDICATOR_DAY:
            return DTL_USECS_PER_DAY;
        case DTL_INTERVAL_INDICATOR_HOUR:
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            return DTL_USECS_PER_HOUR;
        case DTL_INTERVAL_INDICATOR_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
            return DTL_USECS_PER_MINUTE;
        // The four indicators with seconds end here. Every integer is a multiple of 1, so the
        // remainder test lets any microsecond count through.
        default:
            return 1;
    }
}

/*
 * A value of the member's own indicator, of the image's size, with a time
 * part under one day of the same sign as the day count, nothing below the
 * indicator's last field, and precisions an interval column can have.
 */
stlStatus zlvSplitDayTime( zlcValueBlockNode    * aValueBlock,
                           dtlIntervalIndicator   aIndicator,
                           dtlDataValue         * aDataValue,
                           zlvDayTimeFields     * aFields,
                           stlErrorStack        * aErrorStack )
{
    // The image is copied into this local before its fields are read, so nothing depends on how
    // the client's buffer is aligned.
    dtlIntervalDayToSecondType sInterval;
    // Both precisions start as not applicable, so a column that states no scale can be told from
    // one whose scale is 0.
    stlInt64                   sPrecision = DTL_NOT_APPLICABLE;
    stlInt64                   sScale = DTL_NOT_APPLICABLE;

    // Has to come before the copy, which reads DTL_INTERVAL_DAY_TO_SECOND_SIZE bytes from mValue
    // whatever mLength says. A wrong type, a wrong length and a null pointer all end in the same
    // data length error.
    STL_TRY_THROW( ( aDataValue->mType == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) &&
                   ( aDataValue->mLength == DTL_INTERVAL_DAY_TO_SECOND_SIZE ) &&
                   ( aDataValue->mValue != NULL ), RAMP_ERR_LENGTH );

    stlMemmove( &sInterval, aDataValue->mValue, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    // The server can send an image whose indicator differs from the one this member was built for.
    // Once the two are known to be equal, aIndicator can stand for the image in the unit check and
    // in the callers' choice of fields.
    STL_TRY_THROW( sInterval.mIndicator == aIndicator, RAMP_ERR_NOT_CONVERTIBLE );

    // Zero days accept a time part of either sign, and zero time accepts either sign of days; -1
    // day with +1 hour is refused, since a single sign could not describe it. The remainder of a
    // negative time part is zero or negative, so comparing with 0 works for both signs.
    STL_TRY_THROW( ( sInterval.mTime > -DTL_USECS_PER_DAY ) && ( sInterval.mTime < DTL_USECS_PER_DAY ) &&
                   ( sInterval.mDay != STL_INT32_MIN ) &&
                   ( ( sInterval.mDay >= 0 ) || ( sInterval.mTime <= 0 ) ) &&
                   ( ( sInterval.mDay <= 0 ) || ( sInterval.mTime >= 0 ) ) &&
                   ( sInterval.mTime % zlvLastFieldUnit( aIndicator ) == 0 ), RAMP_ERR_INVALID );

    STL_TRY( zlvGetLeadingPrecision( aValueBlock, DTL_TYPE_INTERVAL_DAY_TO_SECOND, &sPrecision, aErrorStack )
             == STL_SUCCESS );
    // With no value block, or a block holding no column data, the scale keeps its not-applicable
    // marker and is replaced by the maximum just below.
    if( ( aValueBlock != NULL ) && ( aValueBlock->mBlock != NULL ) )
    {
        sScale = aValueBlock->mBlock->mScale;
    }
    // The marker has to be replaced before the range check, so that an unstated scale counts as
    // full microsecond precision and is not judged as a number.
    if( sScale == DTL_NOT_APPLICABLE )
    {
        sScale = DTL_FRACTIONAL_SECOND_MAX_PRECISION;
    }
    // The scale is judged just for indicators with seconds. For the others whatever the block
    // holds is ignored and 0 is used, so it cannot make a DAY or HOUR TO MINUTE value fail.
    if( zlvHasSeconds( aIndicator ) == STL_TRUE )
    {
        STL_TRY_THROW( ( sScale >= 0 ) && ( sScale <= DTL_FRACTIONAL_SECOND_MAX_PRECISION ), RAMP_ERR_SCALE );
    }
    else
    {
        sScale = 0;
    }

    // Runs after all the checks, because taking magnitudes needs a day count that can be negated
    // and one common sign. aFields is not written on the failure paths above, so callers must not
    // read it unless STL_SUCCESS comes back.
    dtlGetTimeInfoFromDaySecondInterval( &sInterval, &aFields->mDay, &aFields->mHour, &aFields->mMinute,
                                         &aFields->mSecond, &aFields->mFraction, &aFields->mIsNegative );
    aFields->mLeadingPrecision    = sPrecision;
    aFields->mFractionalPrecision = sScale;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_CONVERTIBLE )
    {
        // A mismatched indicator is reported as a conversion the column does not allow, not as a
        // damaged value: the image may be well formed for another interval type.
        zlvPushConvertError( ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE,
                             aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_INVALID, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_SCALE )
    {
        // The message takes the type name, the offending scale and the two allowed bounds, in this
        // order. The bounds are cast so that each variadic argument has the 64-bit width of
        // sScale.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_INTERVAL_DAY_TO_SECOND], sScale, (stlInt64)0,
                      (stlInt64)DTL_FRACTIONAL_SECOND_MAX_PRECISION );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Text: sign, the days over p digits, " hh:mm:ss" and, with seconds and f
 * above 0, "." and f fraction digits.  The whole part always fits or the
 * member fails; only fraction digits are ever cut, with 01004.
 */
stlStatus zlvDayTimeToText( zlsStmt              * aStmt,
                            zlcValueBlockNode    * aValueBlock,
                            dtlIntervalIndicator   aIndicator,
                            SQLSMALLINT            aCType,
                            dtlDataValue         * aDataValue,
                            stlInt64             * aOffset,
                            void                 * aTargetValuePtr,
                            SQLLEN               * aIndicatorPtr,
                            zldDescRec           * aArdRec,
                            SQLRETURN            * aReturn,
                            stlErrorStack        * aErrorStack )
{
    // Just the two precisions are read from this. The text itself is produced from aDataValue by
    // zlvIntervalToText, so the split serves here to validate the image and to supply the sizes.
    zlvDayTimeFields sFields;

    // If zlvBeginSqlToC reports that there is nothing to convert, control jumps to RAMP_NO_DATA
    // and the function still returns STL_SUCCESS; the application's result travels separately in
    // aReturn.
    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    // The 10 is one place for the sign plus the nine characters of " hh:mm:ss". With a leading
    // precision of 2 the whole part is sized at 2 + 10 = 12, with 6 at 16. The same allowance is
    // passed for every indicator, including those with fewer fields.
    STL_TRY( zlvIntervalToText( aStmt, aCType, sFields.mLeadingPrecision, sFields.mFractionalPrecision,
                                sFields.mLeadingPrecision + 10, aDataValue, aOffset, aTargetValuePtr,
                                aIndicatorPtr, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    // Reached by the jump above and by falling through after a finished conversion, so both share
    // one success return.
    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The 16-byte image as the client holds it. */
stlStatus zlvDayTimeToBinary( zlcValueBlockNode    * aValueBlock,
                              dtlIntervalIndicator   aIndicator,
                              SQLSMALLINT            aCType,
                              dtlDataValue         * aDataValue,
                              stlInt64             * aOffset,
                              void                 * aTargetValuePtr,
                              SQLLEN               * aIndicatorPtr,
                              zldDescRec           * aArdRec,
                              SQLRETURN            * aReturn,
                              stlErrorStack        * aErrorStack )
{
    // Filled but not read afterwards: the split is called for its checks, so that a malformed
    // image is refused and not handed to the application as raw bytes.
    zlvDayTimeFields sFields;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    // The flag tells the helper whether the target is the long binary type. No fraction or
    // precision is passed, since the bytes go out without being interpreted.
    STL_TRY( zlvImageToBinary( ( aCType == SQL_C_LONGVARBINARY ) ? STL_TRUE : STL_FALSE, aDataValue, aOffset,
                               aTargetValuePtr, aIndicatorPtr, aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The count in the family's unit (days, hours, minutes or whole seconds,
 * the higher fields folded in) into an integer or SQL_C_NUMERIC.  The
 * fraction of a SECOND value is cut first (01S07) and the range checked
 * after: -0.5 seconds is 0 in any type, while a negative interval of a
 * whole unit or more has no value in an unsigned type (22003).
 */
stlStatus zlvDayTimeToNumber( zlsStmt              * aStmt,
                              zlcValueBlockNode    * aValueBlock,
                              dtlIntervalIndicator   aIndicator,
                              SQLSMALLINT            aCType,
                              dtlDataValue         * aDataValue,
                              stlInt64             * aOffset,
                              void                 * aTargetValuePtr,
                              SQLLEN               * aIndicatorPtr,
                              zldDescRec           * aArdRec,
                              SQLRETURN            * aReturn,
                              stlErrorStack        * aErrorStack )
{
    zlvDayTimeFields sFields;
    // A magnitude without sign; the sign goes to zlvIntervalCountToC as a separate argument, which
    // lets that helper drop the fraction before it decides whether a negative value fits the
    // target.
    stlInt64         sCount;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // The descriptor's scale matters to SQL_C_NUMERIC alone among the number targets. It is
    // checked before the image is looked at, so a bad scale is reported whatever the value is.
    if( aCType == SQL_C_NUMERIC )
    {
        STL_TRY( zlvCheckNumericScale( aArdRec->mScale, aErrorStack ) == STL_SUCCESS );
    }

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    /* at most 2^31 days: every count fits 64 bits */
    sCount = sFields.mDay;
    // The three steps build on one another and must stay in this order. For a SECOND value of 1
    // day 02:03:04, the first gives 1 * 24 + 2 = 26 hours. A DAY value skips them all and keeps
    // its day count.
    if( aIndicator != DTL_INTERVAL_INDICATOR_DAY )
    {
        sCount = sCount * 24 + sFields.mHour;
    }
    // Continues the example: 26 * 60 + 3 = 1563 minutes. HOUR values stop before this step. The
    // tests name single-field indicators, the ones the number members are generated for.
    if( ( aIndicator == DTL_INTERVAL_INDICATOR_MINUTE ) || ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) )
    {
        sCount = sCount * 60 + sFields.mMinute;
    }
    // Ends the example: 1563 * 60 + 4 = 93784 seconds. Any microseconds are left out of the count
    // and passed on beside it.
    if( aIndicator == DTL_INTERVAL_INDICATOR_SECOND )
    {
        sCount = sCount * 60 + sFields.mSecond;
    }

    /* the fraction is 0 but for SECOND values */
    STL_TRY( zlvIntervalCountToC( aStmt, aCType, sCount, sFields.mIsNegative,
                                  ( aIndicator == DTL_INTERVAL_INDICATOR_SECOND ) ? STL_TRUE : STL_FALSE,
                                  sFields.mFraction, aDataValue, aOffset, aTargetValuePtr, aIndicatorPtr,
                                  aArdRec, aReturn, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Into SQL_INTERVAL_STRUCT: cleared first; fields above the target's
 * leading field folded into it, fields below its last field dropped with
 * 01S07, fraction digits beyond the ARD precision cut (never rounded)
 * before the leading field is checked against the ARD leading precision.
 */
stlStatus zlvDayTimeToInterval( zlcValueBlockNode    * aValueBlock,
                                dtlIntervalIndicator   aIndicator,
                                dtlIntervalIndicator   aTargetIndicator,
                                dtlDataValue         * aDataValue,
                                stlInt64             * aOffset,
                                void                 * aTargetValuePtr,
                                SQLLEN               * aIndicatorPtr,
                                zldDescRec           * aArdRec,
                                SQLRETURN            * aReturn,
                                stlErrorStack        * aErrorStack )
{
    // The application's buffer is written directly, with no temporary copy, so what it holds after
    // a failure depends on how far the steps below got.
    SQL_INTERVAL_STRUCT * sInterval = (SQL_INTERVAL_STRUCT *)aTargetValuePtr;
    zlvDayTimeFields      sFields;
    // A working copy, because dtlAdjustIntervalDayToSecond cuts it in place while the fraction in
    // sFields stays as the server sent it.
    stlInt32              sFraction = 0;
    stlBool               sTruncated = STL_FALSE;
    // The folded counts are 64 bits wide so that the multiplications cannot overflow: even the
    // largest 32-bit day count gives about 1.9 * 10^14 seconds.
    stlInt64              sDay;
    stlInt64              sHours;
    stlInt64              sMinutes;
    stlInt64              sSeconds;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // Comes after the no-data jump, so a value with nothing to convert leaves the buffer
    // untouched, and before the split, so a refused image leaves zeros and no stale fields. It
    // also gives 0 to the members that the target type does not use.
    stlMemset( sInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );

    STL_TRY( zlvSplitDayTime( aValueBlock, aIndicator, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sFraction = sFields.mFraction;
    // Must succeed before anything is narrowed into the structure. The day, hour, minute and
    // second go in by value, so the call can judge them but not fold them; the folding is repeated
    // below. With an ARD precision of 3, a fraction of 567891 comes back as 567000 and sTruncated
    // is set.
    STL_TRY( dtlAdjustIntervalDayToSecond( aTargetIndicator, aArdRec->mDatetimeIntervalPrecision,
                                           aArdRec->mPrecision, sFields.mDay, sFields.mHour, sFields.mMinute,
                                           sFields.mSecond, &sFraction, &sTruncated,
                                           aErrorStack ) == STL_SUCCESS );

    /* the leading-field check keeps every folded field below 1000000 */
    sDay     = sFields.mDay;
    // Each sum includes the one before it: 1 day 02:03:04 gives 26 hours, 1563 minutes and 93784
    // seconds. All are computed for every target, but just the one for the target's leading field
    // has passed the precision check and may be stored.
    sHours   = sDay * 24 + sFields.mHour;
    sMinutes = sHours * 60 + sFields.mMinute;
    sSeconds = sMinutes * 60 + sFields.mSecond;

    // The cast passes the number through unchanged, so it depends on the DTL indicators having the
    // same values as the SQLINTERVAL codes. The sign is the source value's, even if the dropped
    // fields were its only non-zero ones.
    zlvInitInterval( sInterval, (SQLINTERVAL)aTargetIndicator, sFields.mIsNegative );

    // The rule for each case is that the leading field takes the folded sum and the fields after
    // it take the plain ones from sFields. Except where SECOND itself leads, seconds are added
    // after the switch.
    switch( aTargetIndicator )
    {
        // For 1 day 02:03:04 this stores 1; the lost time of day is signalled through sTruncated.
        case DTL_INTERVAL_INDICATOR_DAY:
            sInterval->intval.day_second.day = (SQLUINTEGER)sDay;
            break;
        case DTL_INTERVAL_INDICATOR_HOUR:
            sInterval->intval.day_second.hour = (SQLUINTEGER)sHours;
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
            sInterval->intval.day_second.minute = (SQLUINTEGER)sMinutes;
            break;
        // Seconds lead here, so the whole value is folded in: 93784 in the running example. Its
        // fraction is added further down.
        case DTL_INTERVAL_INDICATOR_SECOND:
            sInterval->intval.day_second.second = (SQLUINTEGER)sSeconds;
            break;
        case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
            sInterval->intval.day_second.day  = (SQLUINTEGER)sDay;
            sInterval->intval.day_second.hour = (SQLUINTEGER)sFields.mHour;
            break;
        // These two differ just in the seconds, which the test after the switch adds for DAY TO
        // SECOND.
        case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
            sInterval->intval.day_second.day    = (SQLUINTEGER)sDay;
            sInterval->intval.day_second.hour   = (SQLUINTEGER)sFields.mHour;
            sInterval->intval.day_second.minute = (SQLUINTEGER)sFields.mMinute;
            break;
        // Days have no field of their own in these types, so 1 day 02:03 becomes hour 26, minute
        // 3.
        case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
        case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
            sInterval->intval.day_second.hour   = (SQLUINTEGER)sHours;
            sInterval->intval.day_second.minute = (SQLUINTEGER)sFields.mMinute;
            break;
        default:
            /* MINUTE TO SECOND */
            sInterval->intval.day_second.minute = (SQLUINTEGER)sMinutes;
            break;
    }

    // SECOND is excluded because its field already holds the folded total; without that test 93784
    // would be overwritten by the plain 4.
    if( ( aTargetIndicator != DTL_INTERVAL_INDICATOR_SECOND ) && ( zlvHasSeconds( aTargetIndicator ) == STL_TRUE ) )
    {
        sInterval->intval.day_second.second = (SQLUINTEGER)sFields.mSecond;
    }
    // Includes SECOND, unlike the test above. The cut fraction is used, turned from microseconds
    // into billionths: 567000 becomes 567000000. The largest result, 999999000, fits 32 bits.
    if( zlvHasSeconds( aTargetIndicator ) == STL_TRUE )
    {
        sInterval->intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
    }

    // Left until the structure is complete. Its result is not tested: truncation is not a failure
    // of this function, and the warning reaches the caller through aReturn.
    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicatorPtr, ZLV_LENGTH_INTERVAL, sTruncated, aReturn,
                          aErrorStack );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

/*
 * The members: one worker per kind of target, told the value's indicator
 * (the member's source word) and the C type or the target's indicator.
 */
#define ZLV_DAY_TIME_TEXT( aName, aSource, aCType )                                               \
    ZLV_SQL_TO_C_WORKER( aName, zlvDayTimeToText( aStmt, aValueBlock, aSource, aCType, aDataValue,       \
                                                  aOffset, aTargetValuePtr, aIndicator, aArdRec,        \
                                                  aReturn, aErrorStack ) )
// Inside the generated member, aIndicator is the application's length pointer, which the workers
// receive as aIndicatorPtr. The workers' own aIndicator, the interval kind, is filled from
// aSource. Swapping the two names here would mix up unrelated things.
#define ZLV_DAY_TIME_BINARY( aName, aSource, aCType )                                             \
    ZLV_SQL_TO_C_WORKER( aName, zlvDayTimeToBinary( aValueBlock, aSource, aCType, aDataValue,            \
                                                    aOffset, aTargetValuePtr, aIndicator, aArdRec,      \
                                                    aReturn, aErrorStack ) )
// Passes aStmt on, as the text macro does, because the number worker hands it to
// zlvIntervalCountToC; the binary and interval workers take no statement.
#define ZLV_DAY_TIME_NUMBER( aName, aSource, aCType )                                             \
    ZLV_SQL_TO_C_WORKER( aName, zlvDayTimeToNumber( aStmt, aValueBlock, aSource, aCType, aDataValue,     \
                                                    aOffset, aTargetValuePtr, aIndicator, aArdRec,      \
                                                    aReturn, aErrorStack ) )
// The third argument is an interval indicator, not an SQL_C code: the worker uses it both to
// choose the fields and, after a cast, as the structure's interval type.
#define ZLV_DAY_TIME_INTERVAL( aName, aSource, aTarget )                                          \
    ZLV_SQL_TO_C_WORKER( aName, zlvDayTimeToInterval( aValueBlock, aSource, aTarget, aDataValue,         \
                                                      aOffset, aTargetValuePtr, aIndicator, aArdRec,    \
                                                      aReturn, aErrorStack ) )

/* The fifteen members of every source word: text, binary and the ten interval structures. */
#define ZLV_DAY_TIME_COMMON_MEMBERS( aWord, aSource )                                                          \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCChar, aSource, SQL_C_CHAR )                                           \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCWchar, aSource, SQL_C_WCHAR )                                         \
    ZLV_DAY_TIME_TEXT( zlvSql##aWord##ToCLongVarChar, aSource, SQL_C_LONGVARCHAR )                             \
    ZLV_DAY_TIME_BINARY( zlvSql##aWord##ToCBinary, aSource, SQL_C_BINARY )                                     \
    ZLV_DAY_TIME_BINARY( zlvSql##aWord##ToCLongVarBinary, aSource, SQL_C_LONGVARBINARY )                       \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDay, aSource, DTL_INTERVAL_INDICATOR_DAY )                \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHour, aSource, DTL_INTERVAL_INDICATOR_HOUR )              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalMinute, aSource, DTL_INTERVAL_INDICATOR_MINUTE )          \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalSecond, aSource, DTL_INTERVAL_INDICATOR_SECOND )          \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToHour, aSource, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR )  \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToMinute, aSource,                                     \
                           DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE )                                              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalDayToSecond, aSource,                                     \
                           DTL_INTERVAL_INDICATOR_DAY_TO_SECOND )                                              \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHourToMinute, aSource,                                    \
                           DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE )                                             \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalHourToSecond, aSource,                                    \
                           DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND )                                             \
    ZLV_DAY_TIME_INTERVAL( zlvSql##aWord##ToCIntervalMinuteToSecond, aSource,                                  \
                           DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND )

/* The nine number members of the single-field words. */
#define ZLV_DAY_TIME_NUMBER_MEMBERS( aWord, aSource )                                  \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCNumeric, aSource, SQL_C_NUMERIC )           \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUTinyInt, aSource, SQL_C_UTINYINT )         \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSTinyInt, aSource, SQL_C_STINYINT )         \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUShort, aSource, SQL_C_USHORT )             \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSShort, aSource, SQL_C_SSHORT )             \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCULong, aSource, SQL_C_ULONG )               \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSLong, aSource, SQL_C_SLONG )               \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCUBigInt, aSource, SQL_C_UBIGINT )           \
    ZLV_DAY_TIME_NUMBER( zlvSql##aWord##ToCSBigInt, aSource, SQL_C_SBIGINT )

// Each word is pasted into the member names, so IntervalDay yields zlvSqlIntervalDayToCChar and
// the rest. The indicator beside it must name the same kind, since images are checked against it
// and a mismatched pair would refuse every proper value. The four single-field words get 15 + 9 =
// 24 members each; the six multi-field words get 15 and no number members, as the counting code
// folds by single-field indicators.
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDay, DTL_INTERVAL_INDICATOR_DAY )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalDay, DTL_INTERVAL_INDICATOR_DAY )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHour, DTL_INTERVAL_INDICATOR_HOUR )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalHour, DTL_INTERVAL_INDICATOR_HOUR )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalMinute, DTL_INTERVAL_INDICATOR_MINUTE )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalMinute, DTL_INTERVAL_INDICATOR_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalSecond, DTL_INTERVAL_INDICATOR_SECOND )
ZLV_DAY_TIME_NUMBER_MEMBERS( IntervalSecond, DTL_INTERVAL_INDICATOR_SECOND )

ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToHour, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToMinute, DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalDayToSecond, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHourToMinute, DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalHourToSecond, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND )
ZLV_DAY_TIME_COMMON_MEMBERS( IntervalMinuteToSecond, DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND )
