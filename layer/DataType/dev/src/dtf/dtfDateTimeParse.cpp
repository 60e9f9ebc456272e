/*
 * dtfDateTimeParse.cpp: reading text by a compiled format model into a
 * broken-down datetime, a fraction and a zone, with the session's
 * defaults for the fields the model leaves open.
 */
#include <cstring>
#include <dtfDateTime.h>

// The clock dtfSetCurrentDate reads for the fields a model leaves open. It is one pointer for the
// whole process, so replacing it moves "today" for all parsing at once.
dtfCurrentTimeFunc gDtfCurrentTimeFunc = stlNow;

namespace
{

// Accepts whatever stlIsAsciiBlank takes as blank, a wider rule than the single space of typed
// literals. Returns aEnd when nothing else is left.
inline const stlChar * dtfSkipSpace( const stlChar * aPos, const stlChar * aEnd )
{
    while( ( aPos < aEnd ) && ( stlIsAsciiBlank( *aPos ) == STL_TRUE ) )
    {
        aPos++;
    }
    return aPos;
}

/* Case-insensitive comparison of aLength bytes (names and indicators are ASCII). */
stlBool dtfEqualsIgnoreCase( const stlChar * aText, const stlChar * aName, stlInt32 aLength )
{
    // There is no length check here: the caller must know that aLength bytes can be read from both
    // texts.
    for( stlInt32 i = 0; i < aLength; i++ )
    {
        if( stlToupper( (stlUInt8)aText[i] ) != stlToupper( (stlUInt8)aName[i] ) )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

// Returns STL_FAILURE so that callers can push and return in one statement. For messages without
// arguments; the three helpers below serve the messages that have some.
stlStatus dtfPushParseError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtfPushYearError( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_YEAR, NULL, aErrorStack, "4714 BC", "9999 AD" );
    return STL_FAILURE;
}

// The bounds are passed in because they depend on the keyword: 0 to 23 for HH24, 1 to 12 for HH
// and HH12.
stlStatus dtfPushHourError( stlInt32 aLow, stlInt32 aHigh, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_HOUR, NULL, aErrorStack, aLow, aHigh );
    return STL_FAILURE;
}

// Names both fields that disagree, for models that give the same thing twice, such as HH24
// together with SSSSS.
stlStatus dtfPushConflict( const stlChar * aFirst, const stlChar * aSecond, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_FIELD_CONFLICT, NULL, aErrorStack, aFirst, aSecond );
    return STL_FAILURE;
}

/* A number read by the digit reader. */
struct dtfNumber
{
    stlInt32 mValue;
    stlInt32 mConsumed;   /* leading zeros and digits */
};

/*
 * The digit reader: at most the keyword's width (cut to the input left);
 * before a literal of the model a separator ends the number, and a full
 * width must be followed by a separator or that literal's first
 * character.  Returns 0 or the code of the error to push.  Leading zeros
 * are digits of value 0 here; the caller counts them when it needs them.
 */
inline __attribute__(( always_inline )) stlInt32 dtfReadNumber( const stlChar                  * aFormatText,
                                                                const stlChar                  * aPosition,
                                                                const stlChar                  * aEnd,
                                                                const dtlDateTimeFormatElement * aElement,
                                                                dtfNumber                      * aNumber )
{
    // Looking one element ahead works because the END element closes the list, so an element with
    // a keyword has a successor.
    const dtlDateTimeFormatElement * sNext = aElement + 1;
    stlInt64                         sWidth = aElement->mKeyword->mMaxLength;
    stlInt32                         sCount = 0;
    stlInt32                         sValue = 0;
    stlUInt8                         sChar;

    // Cutting the width to the text left keeps the reads below within the input. It also lets the
    // last field be short: in "2024-01-5" the day has a width of 1 and counts as full.
    if( sWidth > aEnd - aPosition )
    {
        sWidth = aEnd - aPosition;
    }

    while( ( sCount < sWidth ) && ( stlIsAsciiDigit( aPosition[sCount] ) == STL_TRUE ) )
    {
        sValue = sValue * 10 + ( aPosition[sCount] - '0' );
        sCount++;
    }

    if( sCount < sWidth )
    {
        /* stopped early: a separator before a literal, white space otherwise */
        sChar = (stlUInt8)aPosition[sCount];
        // With YYYY-MM-DD the text "2024-1-5" is accepted, as the month stops at the hyphen after
        // one digit. With YYYYMMDD no literal follows the month, so a field can be cut short only
        // by white space.
        if( sNext->mType == DTL_DATETIME_FORMAT_ELEMENT_LITERAL )
        {
            // At least one digit is required before a literal; without that test "2024--05" would
            // read as month 0.
            if( ( ( dtfIsPunctuation( sChar ) == STL_FALSE ) && ( stlIsAsciiBlank( sChar ) == STL_FALSE ) ) ||
                ( sCount == 0 ) )
            {
                return DTL_ERRCODE_NON_NUMERIC_CHARACTER;
            }
        }
        else if( stlIsAsciiBlank( sChar ) == STL_FALSE )
        {
            return DTL_ERRCODE_NON_NUMERIC_CHARACTER;
        }
    }
    else if( ( sNext->mType == DTL_DATETIME_FORMAT_ELEMENT_LITERAL ) && ( aPosition + sWidth < aEnd ) )
    {
        /* too many digits before a separator */
        sChar = (stlUInt8)aPosition[sWidth];
        // In "20245-01-15" the character after four digits is "5", neither a separator nor the
        // hyphen of the model, so the year is refused and not cut to 2024.
        if( ( dtfIsPunctuation( sChar ) == STL_FALSE ) && ( (stlChar)sChar != aFormatText[sNext->mPosition] ) )
        {
            return DTL_ERRCODE_LITERAL_MISMATCH;
        }
    }

    aNumber->mValue    = sValue;
    aNumber->mConsumed = sCount;
    return 0;
}

#define DTF_MERIDIAN_AM  1
#define DTF_MERIDIAN_PM  2
#define DTF_ERA_AD       1
#define DTF_ERA_BC       2

/* What the text gave besides the record's fields. */
struct dtfParseState
{
    // 0 until the text gives AM or PM. What counts is the indicator in the text, not the spelling
    // in the model.
    stlInt32 mMeridian;
    // Set when the input ended before the meridian element; the hour is then left as it was.
    stlBool  mMeridianPassed;
    // 0 until read. The year stays as written until dtfCompleteDateTime applies the era, since the
    // era may stand before or after it.
    stlInt32 mEra;
    stlInt32 mSecondsInDay;       /* -1: not read */
    stlInt32 mWeekDay;            /* -1: not read; 0 Sunday */
    stlInt32 mDayOfYear;          /* -1: not read */
    stlInt32 mJulian;             /* -1: not read */
    // Read and passed are kept apart for hour and minute, because the session's offset can supply
    // either one alone.
    stlBool  mTzHourRead;
    stlBool  mTzHourPassed;
    // Kept separately from mTzHour, since an hour of 0 could not carry the minus of "-00:30".
    stlBool  mTzNegative;
    stlInt32 mTzHour;
    stlBool  mTzMinuteRead;
    stlBool  mTzMinutePassed;
    stlInt32 mTzMinute;
};

// Relies on the fraction ids being consecutive from FF1 to FF. The table in dtfSetNumericField is
// indexed on the same assumption.
stlBool dtfIsFractionKeyword( stlInt32 aId )
{
    return ( ( aId >= DTF_KW_FF1 ) && ( aId <= DTF_KW_FF ) ) ? STL_TRUE : STL_FALSE;
}

/* The value of a numeric keyword's digits. */
stlStatus dtfSetNumericField( stlInt32                   aId,
                              stlInt32                   aValue,
                              stlInt32                   aConsumed,
                              dtlExpTime               * aDtlExpTime,
                              stlInt32                 * aFraction,
                              dtfParseState            * aState,
                              stlErrorStack            * aErrorStack )
{
    // One maximum for each id from FF1 to FF, in id order; FF has the same limit as FF6.
    static const stlInt32 sFractionMax[] = { 9, 99, 999, 9999, 99999, 999999, 999999 };
    stlInt32 sBase;
    stlInt32 sRest;

    switch( aId )
    {
        case DTF_KW_HH24:
            if( aValue > 23 )
            {
                return dtfPushHourError( 0, 23, aErrorStack );
            }
            aDtlExpTime->mHour = aValue;
            break;
        case DTF_KW_HH12:
        case DTF_KW_HH:
            if( ( aValue < 1 ) || ( aValue > 12 ) )
            {
                return dtfPushHourError( 1, 12, aErrorStack );
            }
            // Stored as written, 12 included. The change to a 24-hour value waits for
            // dtfCompleteDateTime, because the meridian may come later in the text.
            aDtlExpTime->mHour = aValue;
            break;
        case DTF_KW_MI:
            if( aValue > 59 )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_MINUTE, aErrorStack );
            }
            aDtlExpTime->mMinute = aValue;
            break;
        case DTF_KW_SS:
            if( aValue > 59 )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_SECOND, aErrorStack );
            }
            aDtlExpTime->mSecond = aValue;
            break;
        case DTF_KW_SSSSS:
            // 86399 is the last second of a day, 24 * 3600 - 1.
            if( aValue > 86399 )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_SECONDS_IN_DAY, aErrorStack );
            }
            // Held in the state and not split yet, so that it can be compared with hour, minute
            // and second wherever they stand in the text.
            aState->mSecondsInDay = aValue;
            break;
        case DTF_KW_FF1: case DTF_KW_FF2: case DTF_KW_FF3: case DTF_KW_FF4: case DTF_KW_FF5:
        case DTF_KW_FF6: case DTF_KW_FF:
            // The index is the distance from FF1, so FF3 takes the third entry, 999.
            if( aValue > sFractionMax[aId - DTF_KW_FF1] )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_FRACTIONAL_SECOND, aErrorStack );
            }
            /* the digits 5 give 500000 and the digits 05 give 50000 */
            *aFraction = (stlInt32)( aValue * dtfFractionalSecondAdjustScale[aConsumed] );
            break;
        case DTF_KW_DD:
            if( ( aValue < 1 ) || ( aValue > 31 ) )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_DAY_OF_MONTH, aErrorStack );
            }
            aDtlExpTime->mDay = aValue;
            break;
        case DTF_KW_DDD:
            // The range is not checked here, since the limit of 365 or 366 depends on a year, and
            // perhaps an era, that may not have been read.
            aState->mDayOfYear = aValue;
            break;
        case DTF_KW_D:
            if( ( aValue < 1 ) || ( aValue > 7 ) )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_DAY_OF_WEEK, aErrorStack );
            }
            // The text counts from 1 for Sunday, the state from 0.
            aState->mWeekDay = aValue - 1;
            break;
        case DTF_KW_J:
            if( aValue > DTL_MAX_JULIAN_DAY )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_JULIAN_DATE, aErrorStack );
            }
            // The calendar date is worked out in dtfCompleteDateTime, where it can be compared
            // with the other date fields.
            aState->mJulian = aValue;
            break;
        case DTF_KW_MM:
            if( ( aValue < 1 ) || ( aValue > 12 ) )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_MONTH, aErrorStack );
            }
            aDtlExpTime->mMonth = aValue;
            break;
        case DTF_KW_YYYY:
            if( aValue == 0 )
            {
                return dtfPushYearError( aErrorStack );
            }
            aDtlExpTime->mYear = aValue;
            break;
        case DTF_KW_YYY:
            // The three short forms replace the last digits of the year already in the record and
            // keep the leading ones. From 2024, YYY with "015" gives 2015, YY with "99" gives 2099
            // and Y with "7" gives 2027. That is why the current date has to be set before
            // parsing.
            aDtlExpTime->mYear = ( aDtlExpTime->mYear / 1000 ) * 1000 + aValue;
            break;
        case DTF_KW_YY:
            aDtlExpTime->mYear = ( aDtlExpTime->mYear / 100 ) * 100 + aValue;
            break;
        case DTF_KW_Y:
            aDtlExpTime->mYear = ( aDtlExpTime->mYear / 10 ) * 10 + aValue;
            break;
        case DTF_KW_RRRR:
        case DTF_KW_RR:
            // The test counts characters, leading zeros included, so "0024" is the year 24, while
            // "24" is placed in a century below.
            if( aConsumed > 2 )
            {
                aDtlExpTime->mYear = aValue;
                break;
            }
            /* a two-digit year placed near the year in hand */
            sBase = ( aDtlExpTime->mYear / 100 ) * 100;
            sRest = aDtlExpTime->mYear - sBase;
            if( aValue < 50 )
            {
                aDtlExpTime->mYear = ( sRest <= 50 ) ? sBase + aValue : sBase + 100 + aValue;
            }
            else
            {
                aDtlExpTime->mYear = ( sRest > 50 ) ? sBase + aValue : sBase - 100 + aValue;
            }
            break;
        case DTF_KW_TZM:
            if( aValue > 59 )
            {
                return dtfPushParseError( DTL_ERRCODE_INVALID_TIME_ZONE_MINUTE, aErrorStack );
            }
            // Carries no sign of its own: the sign comes from TZH or, if no hour was read, from
            // the session.
            aState->mTzMinute     = aValue;
            aState->mTzMinuteRead = STL_TRUE;
            break;
        default:
            return dtfPushParseError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }
    return STL_SUCCESS;
}

/* A month or day name from a table; *aConsumed 0 when none matches. */
void dtfMatchName( const dtfDateTimeNameString * aTable,
                   const stlChar               * aPos,
                   stlInt64                      aRemain,
                   stlInt32                    * aValue,
                   stlInt32                    * aConsumed )
{
    *aConsumed = 0;
    // The table ends with a row whose mStr is NULL. The first match is taken, so a table holding a
    // name that starts with another one must list the longer name first.
    for( ; aTable->mStr != NULL; aTable++ )
    {
        if( ( aTable->mStrLen <= aRemain ) && dtfEqualsIgnoreCase( aPos, aTable->mStr, aTable->mStrLen ) )
        {
            *aValue    = aTable->mValue;
            *aConsumed = aTable->mStrLen;
            return;
        }
    }
}

/* Reads a non-numeric keyword at aPos; *aConsumed gets its length. */
stlStatus dtfSetTextField( const dtlDateTimeFormat        * aFormat,
                           const dtlDateTimeFormatElement * aElement,
                           const stlChar                  * aPos,
                           const stlChar                  * aEnd,
                           dtlExpTime                     * aDtlExpTime,
                           dtfParseState                  * aState,
                           stlInt32                       * aConsumed,
                           dtlFuncVector                  * aVectorFunc,
                           void                           * aVectorArg,
                           stlErrorStack                  * aErrorStack )
{
    /* Roman months, longest first where one is a prefix of another */
    static const stlInt32 sRomanOrder[] = { 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    // The caller stops at the end of the input, so at least one character is left here and *aPos
    // can be read.
    stlInt64        sRemain = aEnd - aPos;
    stlInt32        sValue = 0;
    stlInt32        sDigits;
    stlInt32        sZeros;
    stlInt32        sRead;
    stlInt32        sSign = 0;
    const stlChar * sComma;
    stlInt64        sHead;
    stlInt32        i;

    switch( aElement->mKeyword->mId )
    {
        case DTF_KW_AM: case DTF_KW_Am: case DTF_KW_PM: case DTF_KW_Pm: case DTF_KW_am: case DTF_KW_pm:
            STL_TRY_THROW( sRemain >= 2, RAMP_ERR_MERIDIAN );
            // Either indicator is accepted whichever one the model names: a model with AM reads
            // "PM" as afternoon.
            if( dtfEqualsIgnoreCase( aPos, "PM", 2 ) )
            {
                aState->mMeridian = DTF_MERIDIAN_PM;
            }
            else if( dtfEqualsIgnoreCase( aPos, "AM", 2 ) )
            {
                aState->mMeridian = DTF_MERIDIAN_AM;
            }
            else
            {
                STL_THROW( RAMP_ERR_MERIDIAN );
            }
            *aConsumed = 2;
            break;
        case DTF_KW_A_M_: case DTF_KW_P_M_: case DTF_KW_a_m_: case DTF_KW_p_m_:
            // A dotted model wants dotted text; "PM" does not fit P.M. and fails as a missing
            // meridian.
            STL_TRY_THROW( sRemain >= 4, RAMP_ERR_MERIDIAN );
            if( dtfEqualsIgnoreCase( aPos, "P.M.", 4 ) )
            {
                aState->mMeridian = DTF_MERIDIAN_PM;
            }
            else if( dtfEqualsIgnoreCase( aPos, "A.M.", 4 ) )
            {
                aState->mMeridian = DTF_MERIDIAN_AM;
            }
            else
            {
                STL_THROW( RAMP_ERR_MERIDIAN );
            }
            *aConsumed = 4;
            break;
        case DTF_KW_AD: case DTF_KW_BC: case DTF_KW_ad: case DTF_KW_bc:
            // As with the meridian, the text decides and the model fixes no more than the plain or
            // dotted form.
            STL_TRY_THROW( sRemain >= 2, RAMP_ERR_ERA );
            if( dtfEqualsIgnoreCase( aPos, "BC", 2 ) )
            {
                aState->mEra = DTF_ERA_BC;
            }
            else if( dtfEqualsIgnoreCase( aPos, "AD", 2 ) )
            {
                aState->mEra = DTF_ERA_AD;
            }
            else
            {
                STL_THROW( RAMP_ERR_ERA );
            }
            *aConsumed = 2;
            break;
        case DTF_KW_A_D_: case DTF_KW_B_C_: case DTF_KW_a_d_: case DTF_KW_b_c_:
            STL_TRY_THROW( sRemain >= 4, RAMP_ERR_ERA );
            if( dtfEqualsIgnoreCase( aPos, "B.C.", 4 ) )
            {
                aState->mEra = DTF_ERA_BC;
            }
            else if( dtfEqualsIgnoreCase( aPos, "A.D.", 4 ) )
            {
                aState->mEra = DTF_ERA_AD;
            }
            else
            {
                STL_THROW( RAMP_ERR_ERA );
            }
            *aConsumed = 4;
            break;
        case DTF_KW_MONTH: case DTF_KW_Month: case DTF_KW_month:
            STL_TRY_THROW( sRemain >= 3, RAMP_ERR_MONTH );
            *aConsumed = 0;
            // For each month the full name is tried before its first three letters, so "JANUARY"
            // consumes 7 characters and "JAN" 3. Taking the short form first would leave "UARY"
            // for the next element.
            for( i = 0; i < 12; i++ )
            {
                const dtfDateTimeNameString * sFull = &DTF_DATETIME_FMT_MONTH_UPPER_STR[i];

                if( ( sFull->mStrLen <= sRemain ) && dtfEqualsIgnoreCase( aPos, sFull->mStr, sFull->mStrLen ) )
                {
                    *aConsumed = sFull->mStrLen;
                }
                else if( dtfEqualsIgnoreCase( aPos, DTF_DATETIME_FMT_MON_UPPER_STR[i].mStr, 3 ) )
                {
                    *aConsumed = 3;
                }
                if( *aConsumed > 0 )
                {
                    aDtlExpTime->mMonth = i + 1;
                    break;
                }
            }
            STL_TRY_THROW( *aConsumed > 0, RAMP_ERR_MONTH );
            break;
        case DTF_KW_MON: case DTF_KW_Mon: case DTF_KW_mon:
            STL_TRY_THROW( sRemain >= 3, RAMP_ERR_MONTH );
            dtfMatchName( DTF_DATETIME_FMT_MON_UPPER_STR, aPos, sRemain, &sValue, aConsumed );
            STL_TRY_THROW( *aConsumed > 0, RAMP_ERR_MONTH );
            {
                // A MON model takes the full name as well. The abbreviation has given the month
                // number, from 1, so the row of the full name is one less. If it does not fit, the
                // length of the abbreviation stands.
                const dtfDateTimeNameString * sFull = &DTF_DATETIME_FMT_MONTH_UPPER_STR[sValue - 1];

                if( ( sFull->mStrLen <= sRemain ) && dtfEqualsIgnoreCase( aPos, sFull->mStr, sFull->mStrLen ) )
                {
                    *aConsumed = sFull->mStrLen;
                }
            }
            aDtlExpTime->mMonth = sValue;
            break;
        case DTF_KW_RM: case DTF_KW_Rm: case DTF_KW_rm:
            STL_TRY_THROW( sRemain >= 1, RAMP_ERR_MONTH );
            *aConsumed = 0;
            // With 10 tried before 12, "XII" would be read as "X" and leave "II" behind. The order
            // array holds month numbers, hence the - 1 for the row.
            for( i = 0; i < STL_ARRAY_SIZE( sRomanOrder ); i++ )
            {
                const dtfDateTimeNameString * sRoman = &DTF_DATETIME_FMT_RM_MONTH_UPPER_STR[sRomanOrder[i] - 1];

                if( ( sRoman->mStrLen <= sRemain ) && dtfEqualsIgnoreCase( aPos, sRoman->mStr, sRoman->mStrLen ) )
                {
                    aDtlExpTime->mMonth = sRoman->mValue;
                    *aConsumed = sRoman->mStrLen;
                    break;
                }
            }
            STL_TRY_THROW( *aConsumed > 0, RAMP_ERR_MONTH );
            break;
        case DTF_KW_DAY: case DTF_KW_Day: case DTF_KW_day:
            // Six letters is the length of the shortest English day names, such as "SUNDAY"; an
            // abbreviation is not accepted for DAY.
            STL_TRY_THROW( sRemain >= 6, RAMP_ERR_WEEKDAY );
            dtfMatchName( DTF_DATETIME_FMT_DAY_UPPER_STR, aPos, sRemain, &sValue, aConsumed );
            STL_TRY_THROW( *aConsumed > 0, RAMP_ERR_WEEKDAY );
            // The weekday does not determine a date; it is kept to be checked against the date
            // once that is complete.
            aState->mWeekDay = sValue;
            break;
        case DTF_KW_DY: case DTF_KW_Dy: case DTF_KW_dy:
            STL_TRY_THROW( sRemain >= 3, RAMP_ERR_WEEKDAY );
            dtfMatchName( DTF_DATETIME_FMT_DY_UPPER_STR, aPos, sRemain, &sValue, aConsumed );
            STL_TRY_THROW( *aConsumed > 0, RAMP_ERR_WEEKDAY );
            aState->mWeekDay = sValue;
            break;
        case DTF_KW_SYYYY:
            // sRead counts the characters before the digits and is added back to *aConsumed. The
            // sign is optional, and no blank is skipped after it.
            sRead = 0;
            if( ( *aPos == '+' ) || ( *aPos == '-' ) )
            {
                sSign = ( *aPos == '-' ) ? -1 : 1;
                sRead = 1;
            }
            STL_TRY( dtfToDateTimeGetIntValueFromParseString( aFormat, aPos + sRead, aEnd, aElement, &sValue,
                                                              &sDigits, &sZeros, aConsumed, aVectorFunc,
                                                              aVectorArg, aErrorStack ) == STL_SUCCESS );
            // Catches a written 0 as well as a sign at the end of the text, where no digit is left
            // and the value is 0.
            STL_TRY_THROW( sValue != 0, RAMP_ERR_YEAR );
            // The result is already in astronomical numbering: "-0044" gives 1 - 44 = -43.
            aDtlExpTime->mYear = ( sSign < 0 ) ? 1 - sValue : sValue;
            *aConsumed += sRead;
            break;
        case DTF_KW_TZH:
            sRead = 0;
            if( ( *aPos == '+' ) || ( *aPos == '-' ) )
            {
                // Without a sign mTzNegative keeps its initial value, so a bare hour counts as
                // positive.
                aState->mTzNegative = ( *aPos == '-' ) ? STL_TRUE : STL_FALSE;
                sRead = 1;
            }
            // Here blanks may follow the sign, so sRead becomes the sign and the blanks together:
            // 2 for "+ 09".
            sRead = (stlInt32)( dtfSkipSpace( aPos + sRead, aEnd ) - aPos );
            STL_TRY( dtfToDateTimeGetIntValueFromParseString( aFormat, aPos + sRead, aEnd, aElement, &sValue,
                                                              &sDigits, &sZeros, aConsumed, aVectorFunc,
                                                              aVectorArg, aErrorStack ) == STL_SUCCESS );
            STL_TRY_THROW( sValue <= 14, RAMP_ERR_TZ_HOUR );
            aState->mTzHour     = sValue;
            aState->mTzHourRead = STL_TRUE;
            *aConsumed += sRead;
            break;
        case DTF_KW_Y_YYY:
            // The comma is optional. It is looked for in all the text left, so a comma further on
            // also leads to the second branch, where a head longer than three characters is
            // refused.
            sComma = (const stlChar *)stlMemchr( aPos, ',', (stlSize)sRemain );
            if( sComma == NULL )
            {
                STL_TRY( dtfToDateTimeGetIntValueFromParseString( aFormat, aPos, aEnd, aElement, &sValue,
                                                                  &sDigits, &sZeros, aConsumed, aVectorFunc,
                                                                  aVectorArg, aErrorStack ) == STL_SUCCESS );
                STL_TRY_THROW( ( sValue >= 1 ) && ( sValue <= 9999 ), RAMP_ERR_YEAR );
                aDtlExpTime->mYear = sValue;
                break;
            }
            /* 2,024 20,24 and 202,4 all read as 2024 */
            sRead = (stlInt32)( sComma - aPos );
            STL_TRY_THROW( ( sRead >= 1 ) && ( sRead <= 3 ), RAMP_ERR_YEAR );
            // The head is converted by its exact length, because the digit reader would refuse the
            // comma if no literal followed this element.
            STL_TRY( dtdToInt64FromString( aPos, sRead, &sHead, aErrorStack ) == STL_SUCCESS );
            STL_TRY( dtfToDateTimeGetIntValueFromParseString( aFormat, sComma + 1, aEnd, aElement, &sValue,
                                                              &sDigits, &sZeros, aConsumed, aVectorFunc,
                                                              aVectorArg, aErrorStack ) == STL_SUCCESS );
            // Head and tail must make four digits together: "2,24" has a head of 1 and a tail of
            // 2, not 3, and is refused.
            STL_TRY_THROW( *aConsumed == 4 - sRead, RAMP_ERR_YEAR );
            // The head is shifted by the number of digits in the tail: 2 * 1000 + 24, 20 * 100 +
            // 24 and 202 * 10 + 4 are all 2024.
            sHead = sHead * ( ( sRead == 1 ) ? 1000 : ( ( sRead == 2 ) ? 100 : 10 ) ) + sValue;
            STL_TRY_THROW( ( sHead >= 1 ) && ( sHead <= 9999 ), RAMP_ERR_YEAR );
            aDtlExpTime->mYear = (stlInt32)sHead;
            *aConsumed += sRead + 1;
            break;
        default:
            return dtfPushParseError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_MERIDIAN )
    {
        (void)dtfPushParseError( DTL_ERRCODE_MERIDIAN_REQUIRED, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_ERA )
    {
        (void)dtfPushParseError( DTL_ERRCODE_ERA_REQUIRED, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_MONTH )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_MONTH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_WEEKDAY )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_DAY_OF_WEEK, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_YEAR )
    {
        (void)dtfPushYearError( aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TZ_HOUR )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_TIME_ZONE_HOUR, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Today's date in the session's zone, from the first of its month at midnight. */
stlStatus dtfSetCurrentDate( const dtlDateTimeFormatInfo * aFormatInfo,
                             dtlExpTime                  * aDtlExpTime,
                             dtlFuncVector               * aVectorFunc,
                             void                        * aVectorArg,
                             stlErrorStack               * aErrorStack )
{
    dtlDateType  sToday;
    // sValue wraps sToday, so the call below writes its result there.
    dtlDataValue sValue = { DTL_TYPE_DATE, DTL_DATE_SIZE, 0, &sToday };

    // The session's offset decides which day it is: at 20:00 UTC a session at +09:00 is already in
    // the next day.
    STL_TRY( dtdDateSetValueFromStlTimeAndTimeZone( gDtfCurrentTimeFunc(),
                                                    aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                    &sValue, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdDate2dtlExpTime( sToday, aDtlExpTime, aErrorStack ) == STL_SUCCESS );

    // Fields the text does not give thus default to the first of the current month at midnight;
    // the fields it gives overwrite these values.
    aDtlExpTime->mDay    = 1;
    aDtlExpTime->mHour   = 0;
    aDtlExpTime->mMinute = 0;
    aDtlExpTime->mSecond = 0;
    // With DDD the month must not start from today's. dtfCompleteDateTime works out month and day
    // from the day of the year.
    if( aFormatInfo->mHasDayOfYear == STL_TRUE )
    {
        aDtlExpTime->mMonth = 1;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The leap rule on the astronomical year a parsed year stands for. */
stlBool dtfIsLeapOfParsedYear( const dtlDateTimeFormatInfo * aFormatInfo,
                               const dtfParseState         * aState,
                               stlInt32                      aYear )
{
    stlInt64 sYear = aYear;

    // A year still waiting for its era is converted here for the leap test without touching the
    // record: 1 BC counts as year 0, a leap year. If the model has no year, the record holds the
    // current one and an era in the text does not apply to it.
    if( ( aFormatInfo->mHasYear == STL_TRUE ) && ( aState->mEra == DTF_ERA_BC ) )
    {
        sYear = 1 - sYear;
    }
    return DTL_IS_LEAP( sYear ) ? STL_TRUE : STL_FALSE;
}

/* The checks and defaults that need every field read. */
stlStatus dtfCompleteDateTime( dtlDataType                   aDataType,
                               const dtlDateTimeFormatInfo * aFormatInfo,
                               dtfParseState               * aState,
                               dtlExpTime                  * aDtlExpTime,
                               stlInt32                    * aTimeZone,
                               dtlFuncVector               * aVectorFunc,
                               void                        * aVectorArg,
                               stlErrorStack               * aErrorStack )
{
    stlInt32 sLeap;
    stlInt32 sMonth;
    stlInt32 sYear;
    stlInt32 sDay;
    // Seconds, positive for a zone written with "+". The result is stored negated, as for typed
    // literals: "+09:00" gives *aTimeZone -32400. With no zone in the model and no default wanted
    // it stays 0.
    stlInt64 sOffset = 0;
    stlInt64 sSession;
    stlInt64 sMagnitude;

    /* meridian read from the text (not passed over at its end) */
    if( ( aState->mMeridian != 0 ) && ( aState->mMeridianPassed == STL_FALSE ) &&
        ( aFormatInfo->mHasHour == STL_TRUE ) )
    {
        // 12 PM stays 12, 1 PM becomes 13 and 12 AM becomes 0. Hours from 13 up are not changed.
        // This has to come before the check against the seconds in day, which compares 24-hour
        // values.
        if( ( aState->mMeridian == DTF_MERIDIAN_PM ) && ( aDtlExpTime->mHour <= 11 ) )
        {
            aDtlExpTime->mHour += 12;
        }
        else if( ( aState->mMeridian == DTF_MERIDIAN_AM ) && ( aDtlExpTime->mHour == 12 ) )
        {
            aDtlExpTime->mHour = 0;
        }
    }

    // For 45296 the hour is 12, the minute ( 45296 - 43200 ) / 60 = 34 and the second 45296 % 60 =
    // 56.
    if( aState->mSecondsInDay >= 0 )
    {
        stlInt32 sHour   = aState->mSecondsInDay / DTL_SECS_PER_HOUR;
        stlInt32 sMinute = ( aState->mSecondsInDay - sHour * DTL_SECS_PER_HOUR ) / DTL_SECS_PER_MINUTE;
        stlInt32 sSecond = aState->mSecondsInDay % DTL_SECS_PER_MINUTE;

        // A field is compared only if the model has it; otherwise the record holds a default, and
        // a difference would mean nothing.
        STL_TRY_THROW( ( aFormatInfo->mHasHour == STL_FALSE ) || ( aDtlExpTime->mHour == sHour ),
                       RAMP_ERR_HOUR_CONFLICT );
        STL_TRY_THROW( ( aFormatInfo->mHasMinute == STL_FALSE ) || ( aDtlExpTime->mMinute == sMinute ),
                       RAMP_ERR_MINUTE_CONFLICT );
        STL_TRY_THROW( ( aFormatInfo->mHasSecond == STL_FALSE ) || ( aDtlExpTime->mSecond == sSecond ),
                       RAMP_ERR_SECOND_CONFLICT );
        aDtlExpTime->mHour   = sHour;
        aDtlExpTime->mMinute = sMinute;
        aDtlExpTime->mSecond = sSecond;
    }

    if( aFormatInfo->mHasDayOfYear == STL_TRUE )
    {
        sLeap = dtfIsLeapOfParsedYear( aFormatInfo, aState, aDtlExpTime->mYear ) ? 1 : 0;
        // Has to come before the loop: with at most 365 or 366 days the search ends at December
        // and stays inside the table.
        STL_TRY_THROW( ( aState->mDayOfYear >= 1 ) && ( aState->mDayOfYear <= 365 + sLeap ), RAMP_ERR_DAY_OF_YEAR );

        // Finds the first month whose running total reaches the day. In a common year day 60
        // passes 31 and 59 and stops at March, and 60 - 59 gives the 1st. In a leap year it stops
        // at February, the 29th.
        for( sMonth = 1; aState->mDayOfYear > dtlSumDayOfYear[sLeap][sMonth]; sMonth++ )
        {
        }
        sDay = aState->mDayOfYear - dtlSumDayOfYear[sLeap][sMonth - 1];

        // The day of the year shares its conflict messages with J, so the text speaks of a Julian
        // date here too.
        STL_TRY_THROW( ( aFormatInfo->mHasMonth == STL_FALSE ) || ( aDtlExpTime->mMonth == sMonth ),
                       RAMP_ERR_MONTH_JULIAN );
        STL_TRY_THROW( ( aFormatInfo->mHasDayOfMonth == STL_FALSE ) || ( aDtlExpTime->mDay == sDay ),
                       RAMP_ERR_DAY_JULIAN );
        aDtlExpTime->mMonth = sMonth;
        aDtlExpTime->mDay   = sDay;
    }

    // A Julian day fixes the whole date. Date fields that the model also has must agree with it,
    // and the others are filled in from it.
    if( aFormatInfo->mHasJulianDay == STL_TRUE )
    {
        (void)dtdJulianDate2Date( aState->mJulian, &sYear, &sMonth, &sDay, aErrorStack );
        STL_TRY_THROW( ( aFormatInfo->mHasYear == STL_FALSE ) || ( aDtlExpTime->mYear == sYear ),
                       RAMP_ERR_YEAR_JULIAN );
        STL_TRY_THROW( ( aFormatInfo->mHasMonth == STL_FALSE ) || ( aDtlExpTime->mMonth == sMonth ),
                       RAMP_ERR_MONTH_JULIAN );
        STL_TRY_THROW( ( aFormatInfo->mHasDayOfMonth == STL_FALSE ) || ( aDtlExpTime->mDay == sDay ),
                       RAMP_ERR_DAY_JULIAN );
        aDtlExpTime->mYear  = sYear;
        aDtlExpTime->mMonth = sMonth;
        aDtlExpTime->mDay   = sDay;
    }

    if( ( aFormatInfo->mHasYear == STL_TRUE ) && ( aFormatInfo->mHasEra == STL_TRUE ) &&
        ( aState->mEra == DTF_ERA_BC ) )
    {
        // 44 BC is stored as -43. Without a year element the current year is kept, whatever era
        // the text gives.
        aDtlExpTime->mYear = 1 - aDtlExpTime->mYear;
    }

    /* the day of week against the date as it stands after J and the era */
    if( aFormatInfo->mHasDayOfWeek == STL_TRUE )
    {
        // The record gets the weekday of the finished date, and the text has to match it. For
        // 2024-01-15, a Monday, the value is 1, so D must have been "2".
        aDtlExpTime->mWeekDay = dtdJulianDateToWeekDay( dtdDate2JulianDate( aDtlExpTime->mYear,
                                                                            aDtlExpTime->mMonth,
                                                                            aDtlExpTime->mDay ) );
        STL_TRY_THROW( aState->mWeekDay == aDtlExpTime->mWeekDay, RAMP_ERR_WEEKDAY_JULIAN );
    }

    if( ( aState->mTzHourPassed == STL_TRUE ) || ( aState->mTzMinutePassed == STL_TRUE ) ||
        ( aFormatInfo->mNeedDefaultTimeZone == STL_TRUE ) )
    {
        // Reached when the text or the model left part of the zone open; the session's offset then
        // supplies that part.
        sSession   = aVectorFunc->mGetGMTOffsetFunc( aVectorArg );
        // Hours and minutes are split from the absolute value and the sign is put back afterwards,
        // so both parts point the same way in zones west of UTC.
        sMagnitude = ( sSession < 0 ) ? -sSession : sSession;

        if( ( aState->mTzHourRead == STL_FALSE ) && ( aState->mTzMinuteRead == STL_FALSE ) )
        {
            sOffset = sSession;
        }
        else if( aState->mTzHourRead == STL_FALSE )
        {
            /* sign and whole hours of the session, minutes of the text */
            sOffset = ( sMagnitude / DTL_SECS_PER_HOUR ) * DTL_SECS_PER_HOUR +
                      (stlInt64)aState->mTzMinute * DTL_SECS_PER_MINUTE;
            // In a session at -03:30 the minutes "15" give 10800 + 900 = 11700, then -11700, which
            // is -03:15.
            sOffset = ( sSession < 0 ) ? -sOffset : sOffset;
        }
        else if( aState->mTzMinuteRead == STL_FALSE )
        {
            /* sign and hours of the text, the rest of the session's offset */
            sOffset = (stlInt64)aState->mTzHour * DTL_SECS_PER_HOUR + sMagnitude % DTL_SECS_PER_HOUR;
            sOffset = ( aState->mTzNegative == STL_TRUE ) ? -sOffset : sOffset;
        }
        else
        {
            sOffset = (stlInt64)aState->mTzHour * DTL_SECS_PER_HOUR + (stlInt64)aState->mTzMinute * DTL_SECS_PER_MINUTE;
            sOffset = ( aState->mTzNegative == STL_TRUE ) ? -sOffset : sOffset;
        }
    }
    else if( ( aState->mTzHourRead == STL_TRUE ) && ( aState->mTzMinuteRead == STL_TRUE ) )
    {
        sOffset = (stlInt64)aState->mTzHour * DTL_SECS_PER_HOUR + (stlInt64)aState->mTzMinute * DTL_SECS_PER_MINUTE;
        sOffset = ( aState->mTzNegative == STL_TRUE ) ? -sOffset : sOffset;
    }
    // Tests the combined offset, because parts from the text and the session that are each
    // acceptable can add up to too much.
    STL_TRY_THROW( ( sOffset >= -DTL_TIME_ZONE_MAX_OFFSET ) && ( sOffset <= DTL_TIME_ZONE_MAX_OFFSET ),
                   RAMP_ERR_TIME_ZONE );

    // The two time types skip the date check, since the date in the record is no part of their
    // value.
    if( ( aDataType == DTL_TYPE_DATE ) || ( aDataType == DTL_TYPE_TIMESTAMP ) ||
        ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) )
    {
        // Guards the table index below against a month that came from neither the text nor the
        // current date.
        STL_TRY_THROW( ( aDtlExpTime->mMonth >= 1 ) && ( aDtlExpTime->mMonth <= 12 ), RAMP_ERR_DAY_FOR_MONTH );
        sLeap = DTL_IS_LEAP( (stlInt64)aDtlExpTime->mYear ) ? 1 : 0;
        // Comes last, when year, era and month are final. It also catches a day read from the text
        // that does not fit a month taken from today's date.
        STL_TRY_THROW( aDtlExpTime->mDay <= dtlDayTab[sLeap][aDtlExpTime->mMonth - 1], RAMP_ERR_DAY_FOR_MONTH );
    }

    *aTimeZone = (stlInt32)-sOffset;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_HOUR_CONFLICT )
    {
        (void)dtfPushConflict( "hour", "seconds in day", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_MINUTE_CONFLICT )
    {
        (void)dtfPushConflict( "minutes of hour", "seconds in day", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_SECOND_CONFLICT )
    {
        (void)dtfPushConflict( "seconds of minute", "seconds in day", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DAY_OF_YEAR )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_DAY_OF_YEAR, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_YEAR_JULIAN )
    {
        (void)dtfPushConflict( "year", "Julian date", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_MONTH_JULIAN )
    {
        (void)dtfPushConflict( "month", "Julian date", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DAY_JULIAN )
    {
        (void)dtfPushConflict( "day of month", "Julian date", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_WEEKDAY_JULIAN )
    {
        (void)dtfPushConflict( "day of week", "Julian date", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TIME_ZONE )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_TIME_ZONE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DAY_FOR_MONTH )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INVALID_DAY_FOR_MONTH, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Two or four ASCII digits as a number, -1 when one is not a digit. */
inline stlInt32 dtfReadFixedDigits( const stlChar * aText, stlInt32 aCount )
{
    // The caller must have checked that aCount characters are there. The -1 fails the lower bound
    // each caller tests, so one range check covers bad digits and bad values.
    stlInt32 sValue = 0;

    for( stlInt32 i = 0; i < aCount; i++ )
    {
        if( stlIsAsciiDigit( aText[i] ) == STL_FALSE )
        {
            return -1;
        }
        sValue = sValue * 10 + ( aText[i] - '0' );
    }
    return sValue;
}

} // namespace

/* Whether a compiled model is the session's default DATE model, the one nearly every value meets. */
stlBool dtfIsDefaultDateFormat( const dtlDateTimeFormatInfo * aFormatInfo )
{
    static const stlChar       sDefault[] = DTL_DATE_FORMAT;
    const dtlDateTimeFormat  * sFormat;

    // The shared model is recognised by its address, which spares the text comparison.
    if( aFormatInfo == gDtlNLSDateFormatInfoForODBC )
    {
        return STL_TRUE;
    }
    /* a session may have compiled the same text for itself */
    sFormat = dtlGetDateTimeFormat( aFormatInfo );
    // The size of sDefault includes the closing zero, hence the - 1. The comparison is exact, so a
    // model spelled in another case goes to the interpreter.
    return ( ( sFormat->mFormatStrLen == STL_SIZEOF( sDefault ) - 1 ) &&
             ( memcmp( dtlGetDateTimeFormatText( sFormat ), sDefault, STL_SIZEOF( sDefault ) - 1 ) == 0 ) ) ?
        STL_TRUE : STL_FALSE;
}

/*
 * The default DATE model read directly, for its plain shapes only:
 * "YYYY-MM-DD" and "YYYY-MM-DD HH:MI:SS", every field in range.  Any other
 * text (blanks, signs, other separators, short fields, a bad field) is
 * left to the interpreter, so results and errors stay the interpreter's.
 */
stlBool dtfReadDefaultDate( const stlChar * aText, stlInt64 aLength, dtlExpTime * aDtlExpTime )
{
    stlInt32 sYear;
    stlInt32 sMonth;
    stlInt32 sDay;
    stlInt32 sHour;
    stlInt32 sMinute;
    stlInt32 sSecond;

    // The length is tested first, so aText[4] and aText[7] are not touched in a shorter or empty
    // text.
    if( ( ( aLength != 10 ) && ( aLength != 19 ) ) || ( aText[4] != '-' ) || ( aText[7] != '-' ) )
    {
        return STL_FALSE;
    }
    sYear  = dtfReadFixedDigits( aText, 4 );
    sMonth = dtfReadFixedDigits( aText + 5, 2 );
    sDay   = dtfReadFixedDigits( aText + 8, 2 );
    // The month is checked before it indexes dtlDayTab, so the order of these conditions matters.
    // An era or sign is not possible in this shape, so the year can be used for the leap rule as
    // it is.
    if( ( sYear < 1 ) || ( sMonth < 1 ) || ( sMonth > 12 ) || ( sDay < 1 ) ||
        ( sDay > dtlDayTab[DTL_IS_LEAP( sYear ) ? 1 : 0][sMonth - 1] ) )
    {
        return STL_FALSE;
    }

    if( aLength == 19 )
    {
        // With the positions of blank and colons fixed, the three fields must have two digits
        // each; "9:05:00" is left to the interpreter.
        if( ( aText[10] != ' ' ) || ( aText[13] != ':' ) || ( aText[16] != ':' ) )
        {
            return STL_FALSE;
        }
        sHour   = dtfReadFixedDigits( aText + 11, 2 );
        sMinute = dtfReadFixedDigits( aText + 14, 2 );
        sSecond = dtfReadFixedDigits( aText + 17, 2 );
        if( ( sHour < 0 ) || ( sHour > 23 ) || ( sMinute < 0 ) || ( sMinute > 59 ) ||
            ( sSecond < 0 ) || ( sSecond > 59 ) )
        {
            return STL_FALSE;
        }
        /* like the interpreter, fields the text leaves out keep what the caller put there */
        aDtlExpTime->mHour   = sHour;
        aDtlExpTime->mMinute = sMinute;
        aDtlExpTime->mSecond = sSecond;
    }

    // The record is written only after all checks have passed. A refused text leaves it untouched,
    // and the interpreter starts from what the caller put there.
    aDtlExpTime->mYear  = sYear;
    aDtlExpTime->mMonth = sMonth;
    aDtlExpTime->mDay   = sDay;
    return STL_TRUE;
}


// Wraps dtfReadNumber for the text keywords that contain a number: it pushes the error itself and
// separates leading zeros from the other digits. For "007" the value is 7 with two zeros, one
// significant digit and three characters consumed. The results are written only on success.
stlStatus dtfToDateTimeGetIntValueFromParseString( const dtlDateTimeFormat        * aFormat,
                                                   const stlChar                  * aPosition,
                                                   const stlChar                  * aEnd,
                                                   const dtlDateTimeFormatElement * aElement,
                                                   stlInt32                       * aValue,
                                                   stlInt32                       * aSignificantDigits,
                                                   stlInt32                       * aLeadingZeros,
                                                   stlInt32                       * aConsumed,
                                                   dtlFuncVector                  * aVectorFunc,
                                                   void                           * aVectorArg,
                                                   stlErrorStack                  * aErrorStack )
{
    dtfNumber sNumber;
    stlInt32  sCode;
    stlInt32  sZeros;

    (void)aVectorFunc;
    (void)aVectorArg;

    sCode = dtfReadNumber( dtlGetDateTimeFormatText( aFormat ), aPosition, aEnd, aElement, &sNumber );
    if( sCode != 0 )
    {
        return dtfPushParseError( sCode, aErrorStack );
    }

    sZeros = 0;
    // Bounded by the characters consumed, so an all-zero field such as "00" gives two zeros and no
    // significant digit.
    while( ( sZeros < sNumber.mConsumed ) && ( aPosition[sZeros] == '0' ) )
    {
        sZeros++;
    }
    *aValue             = sNumber.mValue;
    *aSignificantDigits = sNumber.mConsumed - sZeros;
    *aLeadingZeros      = sZeros;
    *aConsumed          = sNumber.mConsumed;
    return STL_SUCCESS;
}

// Walks the elements of the model and the text side by side, storing plain fields at once and the
// rest in a dtfParseState, which dtfCompleteDateTime resolves at the end. The caller must set the
// record and *aFractionalSecond beforehand: they are written only for fields that are read or
// defaulted, and may be partly changed on failure.
stlStatus dtfToDateTimeByFormat( dtlDataType             aDataType,
                                 const stlChar         * aDateTimeString,
                                 stlInt64                aDateTimeStringLength,
                                 dtlDateTimeFormatInfo * aFormatInfo,
                                 dtlExpTime            * aDtlExpTime,
                                 stlInt32              * aFractionalSecond,
                                 stlInt32              * aTimeZone,
                                 dtlFuncVector         * aVectorFunc,
                                 void                  * aVectorArg,
                                 stlErrorStack         * aErrorStack )
{
    const dtlDateTimeFormat        * sFormat  = dtlGetDateTimeFormat( aFormatInfo );
    const stlChar                  * sText    = dtlGetDateTimeFormatString( aFormatInfo );
    const dtlDateTimeFormatElement * sElement = dtlGetDateTimeFormatFirstElement( aFormatInfo );
    const stlChar                  * sPos     = aDateTimeString;
    const stlChar                  * sEnd     = aDateTimeString + ( ( aDateTimeStringLength > 0 ) ?
                                                                    aDateTimeStringLength : 0 );
    const dtfDateTimeKeyword       * sKeyword;
    dtfParseState                    sState = {};
    stlBool                          sIsZoneType;
    stlChar                          sLiteral;
    stlUInt8                         sChar;
    dtfNumber                        sNumber;
    stlInt32                         sCode;
    stlInt32                         sConsumed;

    // 0 is a real value for these four, such as midnight or Sunday, so "not read" needs a value
    // outside their range.
    sState.mSecondsInDay = -1;
    sState.mWeekDay      = -1;
    sState.mDayOfYear    = -1;
    sState.mJulian       = -1;

    sIsZoneType = ( ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ||
                    ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;

    // Has to come before the loop, since YYY, YY, Y and RR build on the year in the record and
    // later fields overwrite the defaults.
    if( aFormatInfo->mNeedCurrentDate == STL_TRUE )
    {
        STL_TRY( dtfSetCurrentDate( aFormatInfo, aDtlExpTime, aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    }

    sPos = dtfSkipSpace( sPos, sEnd );

    // Ends with whichever runs out first, the text or the model. The code after the loop treats
    // the two cases differently.
    while( ( sPos < sEnd ) && ( sElement->mType != DTL_DATETIME_FORMAT_ELEMENT_END ) )
    {
        if( sElement->mType == DTL_DATETIME_FORMAT_ELEMENT_LITERAL )
        {
            if( sElement->mLength == 1 )
            {
                sLiteral = sText[sElement->mPosition];
                // A blank in the model consumes nothing itself; the skip after the literal takes
                // any run of white space, even none.
                if( stlIsAsciiBlank( sLiteral ) == STL_FALSE )
                {
                    /* any separator in the text fits a separator of the model: 2024/01/15 fits YYYY-MM-DD */
                    sChar = (stlUInt8)*sPos;
                    if( dtfIsPunctuation( sChar ) == STL_TRUE )
                    {
                        STL_TRY_THROW( dtfIsPunctuation( (stlUInt8)sLiteral ) == STL_TRUE, RAMP_ERR_LITERAL );
                    }
                    else
                    {
                        // A character that is no separator, such as the "T" between date and time,
                        // has to match exactly, in case too.
                        STL_TRY_THROW( (stlChar)sChar == sLiteral, RAMP_ERR_LITERAL );
                    }
                    sPos++;
                }
            }
            else
            {
                // A longer literal gets no such leniency: every byte must match, and the length
                // test keeps the comparison within the text.
                STL_TRY_THROW( ( sEnd - sPos >= sElement->mLength ) &&
                               ( stlMemcmp( sPos, sText + sElement->mPosition, sElement->mLength ) == 0 ),
                               RAMP_ERR_LITERAL );
                sPos += sElement->mLength;
            }
            sPos = dtfSkipSpace( sPos, sEnd );
            sElement++;
            continue;
        }

        sPos = dtfSkipSpace( sPos, sEnd );
        if( sPos >= sEnd )
        {
            break;
        }

        sKeyword = sElement->mKeyword;
        // Elements of the ISO week group are refused in reading, before any digits are looked at.
        STL_TRY_THROW( sKeyword->mGroup != DTF_KW_GROUP_ISO_WEEK, RAMP_ERR_NOT_RECOGNIZED );

        if( sKeyword->mIsNumeric == 1 )
        {
            // Calls the digit reader directly and not through
            // dtfToDateTimeGetIntValueFromParseString, because that function pushes the error at
            // once and here it may have to be dropped.
            sCode = dtfReadNumber( sText, sPos, sEnd, sElement, &sNumber );
            if( sCode != 0 )
            {
                /* in the zone types the digits of the fraction may be left out: the error is dropped */
                if( ( sIsZoneType == STL_TRUE ) && ( dtfIsFractionKeyword( sKeyword->mId ) == STL_TRUE ) )
                {
                    // sPos does not move, so the next element reads from the same place, and
                    // *aFractionalSecond keeps the caller's value.
                    sElement++;
                    continue;
                }
                (void)dtfPushParseError( sCode, aErrorStack );
                // Leaves by the failure path; the error is already on the stack and no catch block
                // adds another.
                STL_TRY( STL_FALSE );
            }
            sConsumed = sNumber.mConsumed;
            STL_TRY( dtfSetNumericField( sKeyword->mId, sNumber.mValue, sConsumed, aDtlExpTime, aFractionalSecond,
                                         &sState, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            STL_TRY( dtfSetTextField( sFormat, sElement, sPos, sEnd, aDtlExpTime, &sState, &sConsumed,
                                      aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
        }

        // White space after a field is skipped here, so trailing blanks do not count as input left
        // over.
        sPos = dtfSkipSpace( sPos + sConsumed, sEnd );
        sElement++;
    }

    if( sElement->mType == DTL_DATETIME_FORMAT_ELEMENT_END )
    {
        // The model is used up, so any text still left is an error.
        STL_TRY_THROW( sPos >= sEnd, RAMP_ERR_INPUT_LEFT );
    }
    else
    {
        /* the input ended first: time and zone elements keep their fields, date elements may not */
        for( ; sElement->mType != DTL_DATETIME_FORMAT_ELEMENT_END; sElement++ )
        {
            if( sElement->mType == DTL_DATETIME_FORMAT_ELEMENT_LITERAL )
            {
                continue;
            }
            sKeyword = sElement->mKeyword;
            // With YYYY-MM-DD HH24:MI:SS the text "2024-01-15" is complete and keeps the default
            // time, while "2024-01" is too short because the day is missing.
            STL_TRY_THROW( sKeyword->mCategory != DTF_KW_CATEGORY_DATE, RAMP_ERR_INPUT_SHORT );

            switch( sKeyword->mId )
            {
                case DTF_KW_AM: case DTF_KW_Am: case DTF_KW_PM: case DTF_KW_Pm: case DTF_KW_am: case DTF_KW_pm:
                case DTF_KW_A_M_: case DTF_KW_P_M_: case DTF_KW_a_m_: case DTF_KW_p_m_:
                    // The flags note which elements had no text. For the zone they make
                    // dtfCompleteDateTime take the missing part from the session.
                    sState.mMeridianPassed = STL_TRUE;
                    break;
                case DTF_KW_TZH:
                    sState.mTzHourPassed = STL_TRUE;
                    break;
                case DTF_KW_TZM:
                    sState.mTzMinutePassed = STL_TRUE;
                    break;
                default:
                    break;
            }
        }
    }

    // Runs after both endings, so defaults and cross-checks apply equally to complete and
    // shortened text.
    STL_TRY( dtfCompleteDateTime( aDataType, aFormatInfo, &sState, aDtlExpTime, aTimeZone,
                                  aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LITERAL )
    {
        (void)dtfPushParseError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NOT_RECOGNIZED )
    {
        (void)dtfPushParseError( DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INPUT_LEFT )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INPUT_TOO_LONG, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INPUT_SHORT )
    {
        (void)dtfPushParseError( DTL_ERRCODE_INPUT_TOO_SHORT, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Entry point for text in the database character set. A DATE with the default model is first tried
// by the direct reader; whatever that refuses goes to the interpreter, which then gives the result
// or the error.
stlStatus dtfToDateTimeFromString( dtlDataType             aDataType,
                                   const stlChar         * aDateTimeString,
                                   stlInt64                aDateTimeStringLength,
                                   dtlDateTimeFormatInfo * aFormatInfo,
                                   dtlExpTime            * aDtlExpTime,
                                   stlInt32              * aFractionalSecond,
                                   stlInt32              * aTimeZone,
                                   dtlFuncVector         * aVectorFunc,
                                   void                  * aVectorArg,
                                   stlErrorStack         * aErrorStack )
{
    // The cheap tests come first, and the text is looked at only for the default model.
    // *aFractionalSecond is not written on this path, just as the interpreter leaves it alone for
    // a model without a fraction.
    if( ( aDataType == DTL_TYPE_DATE ) && ( dtfIsDefaultDateFormat( aFormatInfo ) == STL_TRUE ) &&
        ( dtfReadDefaultDate( aDateTimeString, aDateTimeStringLength, aDtlExpTime ) == STL_TRUE ) )
    {
        *aTimeZone = 0;
        return STL_SUCCESS;
    }

    return dtfToDateTimeByFormat( aDataType, aDateTimeString, aDateTimeStringLength, aFormatInfo, aDtlExpTime,
                                  aFractionalSecond, aTimeZone, aVectorFunc, aVectorArg, aErrorStack );
}

// Converts the wide text to the session's character set in a buffer on the stack and parses that
// by the same path, so both kinds of text follow the same rules.
stlStatus dtfToDateTimeFromWCharString( dtlUnicodeEncoding      aEncoding,
                                        dtlDataType             aDataType,
                                        const void            * aDateTimeString,
                                        stlInt64                aDateTimeStringLength,
                                        dtlDateTimeFormatInfo * aFormatInfo,
                                        dtlExpTime            * aDtlExpTime,
                                        stlInt32              * aFractionalSecond,
                                        stlInt32              * aTimeZone,
                                        dtlFuncVector         * aVectorFunc,
                                        void                  * aVectorArg,
                                        stlErrorStack         * aErrorStack )
{
    stlChar  sScratch[DTF_DATETIME_FROM_WCHAR_SCRATCH_SIZE];
    stlInt64 sConsumed;
    stlInt64 sTotal;

    STL_TRY( dtlUnicodeToMbConversion( aEncoding, aVectorFunc->mGetCharSetIDFunc( aVectorArg ),
                                       aDateTimeString, aDateTimeStringLength, sScratch,
                                       DTF_DATETIME_FROM_WCHAR_SCRATCH_SIZE, &sConsumed, &sTotal,
                                       aErrorStack ) == STL_SUCCESS );
    // sTotal is used as the length of the text below, so a total above the buffer size must stop
    // here or the parser would read past sScratch.
    if( sTotal > DTF_DATETIME_FROM_WCHAR_SCRATCH_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack,
                      "dtfToDateTimeFromWCharString()" );
        return STL_FAILURE;
    }

    // The length is passed along explicitly, so sScratch needs no closing zero.
    return dtfToDateTimeFromString( aDataType, sScratch, sTotal, aFormatInfo, aDtlExpTime, aFractionalSecond,
                                    aTimeZone, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}
