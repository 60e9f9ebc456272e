/*
 * dtfDateTimeLiteral.cpp: the fixed syntax of SQL typed datetime
 * literals (date part, time part, zone part) and the scan for a zone part.
 */
#include <dtfDateTime.h>

namespace
{

/* Field widths of the literal syntax, as keyword rows give them. */
const dtfDateTimeKeyword * const DTF_LITERAL_YEAR   = &dtfDateTimeFormattingKeyword[53];   /* YYYY */
// These pointers are taken by row index, so inserting or moving rows in the keyword table changes
// the widths without a compile error. Of each row the field reader uses only mMaxLength.
const dtfDateTimeKeyword * const DTF_LITERAL_MONTH  = &dtfDateTimeFormattingKeyword[32];   /* MM */
const dtfDateTimeKeyword * const DTF_LITERAL_DAY    = &dtfDateTimeFormattingKeyword[11];   /* DD */
const dtfDateTimeKeyword * const DTF_LITERAL_HOUR   = &dtfDateTimeFormattingKeyword[22];   /* HH24 */
const dtfDateTimeKeyword * const DTF_LITERAL_MINUTE = &dtfDateTimeFormattingKeyword[31];   /* MI */
const dtfDateTimeKeyword * const DTF_LITERAL_SECOND = &dtfDateTimeFormattingKeyword[47];   /* SS */
// A shorter fraction is scaled up by the number of digits read, see dtfToTimeInfoFromTypedLiteral.
const dtfDateTimeKeyword * const DTF_LITERAL_FRACTION = &dtfDateTimeFormattingKeyword[20]; /* FF6 */
const dtfDateTimeKeyword * const DTF_LITERAL_TZ_HOUR  = &dtfDateTimeFormattingKeyword[48]; /* TZH */
const dtfDateTimeKeyword * const DTF_LITERAL_TZ_MINUTE = &dtfDateTimeFormattingKeyword[49]; /* TZM */

/* Only the space counts as blank in a literal. */
inline const stlChar * dtfSkipBlank( const stlChar * aPos, const stlChar * aEnd )
{
    // The bound is tested before the character is read, so an empty or all-blank range comes back
    // as aEnd; callers compare with that to detect the end of the text.
    while( ( aPos < aEnd ) && ( *aPos == ' ' ) )
    {
        aPos++;
    }
    return aPos;
}

// Pushes an error that takes no message arguments and returns STL_FAILURE, so a helper can push
// and return in one statement. The catch blocks below discard the result because their functions
// end in STL_FAILURE anyway.
stlStatus dtfPushLiteralError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Skips blanks, requires aSeparator, skips blanks; 12136 when it is missing or the text ends. */
stlStatus dtfExpectSeparator( const stlChar ** aPos, const stlChar * aEnd, stlChar aSeparator,
                              stlErrorStack * aErrorStack )
{
    // Works on a copy, so *aPos stays where it was unless both the separator and something after
    // it are found.
    const stlChar * sPos = dtfSkipBlank( *aPos, aEnd );

    if( ( sPos >= aEnd ) || ( *sPos != aSeparator ) )
    {
        return dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }
    // A separator with nothing behind it, as in "2024-", fails here, so the field reader called
    // next starts on a character that exists.
    sPos = dtfSkipBlank( sPos + 1, aEnd );
    if( sPos >= aEnd )
    {
        return dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }
    *aPos = sPos;
    return STL_SUCCESS;
}

/* One field: its value and the characters consumed. */
stlStatus dtfReadField( const stlChar            ** aPos,
                        const stlChar             * aEnd,
                        const dtfDateTimeKeyword  * aKeyword,
                        stlInt32                  * aValue,
                        stlInt32                  * aConsumed,
                        stlErrorStack             * aErrorStack )
{
    stlInt32 sDigits;
    stlInt32 sZeros;

    // Finding no digit counts as success, with value 0 and *aConsumed 0. Where 0 is a legal value
    // the caller must therefore test *aConsumed too. *aPos moves only on success.
    STL_TRY( dtfToDateTimeGetIntValueFromDateTimeTypedLiteral( *aPos, aEnd, aKeyword, aValue, &sDigits, &sZeros,
                                                               aConsumed, NULL, NULL, aErrorStack ) == STL_SUCCESS );
    *aPos += *aConsumed;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

// Counts leading zeros first and the digits after them second, and fails when both together exceed
// the keyword's width. For a width of 2, "07" gives value 7 with one zero and one digit, while
// "012" reaches three characters and is refused. Text that does not start with a digit succeeds
// with all four results 0. The results are written only on success.
stlStatus dtfToDateTimeGetIntValueFromDateTimeTypedLiteral( const stlChar            * aPosition,
                                                            const stlChar            * aEnd,
                                                            const dtfDateTimeKeyword * aKeyword,
                                                            stlInt32                 * aValue,
                                                            stlInt32                 * aSignificantDigits,
                                                            stlInt32                 * aLeadingZeros,
                                                            stlInt32                 * aConsumed,
                                                            dtlFuncVector            * aVectorFunc,
                                                            void                     * aVectorArg,
                                                            stlErrorStack            * aErrorStack )
{
    const stlChar * sPos   = aPosition;
    stlInt32        sWidth = aKeyword->mMaxLength;
    stlInt32        sZeros = 0;
    stlInt32        sDigits = 0;
    stlInt32        sValue = 0;

    (void)aVectorFunc;
    (void)aVectorArg;

    /* no more than the width plus one characters are looked at */
    while( ( sPos < aEnd ) && ( *sPos == '0' ) && ( sZeros <= sWidth ) )
    {
        sZeros++;
        sPos++;
    }
    // Zeros after the first other digit are counted as digits, so "10" has two significant digits
    // and no leading zero. Stopping one past the width is enough to show that the field is too
    // long, and keeps sValue from growing with the input.
    while( ( sPos < aEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ) && ( sZeros + sDigits <= sWidth ) )
    {
        sValue = sValue * 10 + ( *sPos - '0' );
        sDigits++;
        sPos++;
    }
    if( sZeros + sDigits > sWidth )
    {
        return dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }

    *aValue             = sValue;
    *aSignificantDigits = sDigits;
    *aLeadingZeros      = sZeros;
    *aConsumed          = sZeros + sDigits;
    return STL_SUCCESS;
}

// Reads an optional sign, the year, month and day, and returns what follows the day in the form
// the time reader takes. The three fields are stored one by one as they are accepted, so after a
// failure some of them may already have changed. The time fields of the record are left alone.
stlStatus dtfToDateInfoFromTypedLiteral( dtlDataType       aDataType,
                                         const stlChar   * aString,
                                         stlInt64          aStringLength,
                                         dtlExpTime      * aDtlExpTime,
                                         const stlChar  ** aRest,
                                         stlInt64        * aRestLength,
                                         dtlFuncVector   * aVectorFunc,
                                         void            * aVectorArg,
                                         stlErrorStack   * aErrorStack )
{
    // A zero or negative length is treated as empty text, which fails below as a literal mismatch.
    const stlChar * sEnd = aString + ( ( aStringLength > 0 ) ? aStringLength : 0 );
    const stlChar * sPos = dtfSkipBlank( aString, sEnd );
    stlBool         sBeforeChrist = STL_FALSE;
    stlInt32        sValue;
    stlInt32        sConsumed;
    stlInt32        sLeap;

    (void)aVectorFunc;
    (void)aVectorArg;

    STL_TRY_THROW( sPos < sEnd, RAMP_ERR_LITERAL );
    // No blanks are skipped after the sign: in "- 2024" the year field finds no digit, gives 0 and
    // ends as an invalid year.
    if( ( *sPos == '+' ) || ( *sPos == '-' ) )
    {
        sBeforeChrist = ( *sPos == '-' ) ? STL_TRUE : STL_FALSE;
        sPos++;
        STL_TRY_THROW( sPos < sEnd, RAMP_ERR_LITERAL );
    }

    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_YEAR, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    // The AD/BC count has no year 0. The test also catches a missing year, since no digits read as
    // 0.
    if( sValue == 0 )
    {
        // Pushed in place because this message takes the two bounds as arguments, which
        // dtfPushLiteralError does not pass.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_YEAR, NULL, aErrorStack, "4714 BC", "9999 AD" );
        return STL_FAILURE;
    }
    // A negative year is stored in astronomical numbering, where 1 BC is year 0: -1 becomes 0 and
    // -4714 becomes -4713.
    aDtlExpTime->mYear = ( sBeforeChrist == STL_TRUE ) ? 1 - sValue : sValue;

    STL_TRY( dtfExpectSeparator( &sPos, sEnd, '-', aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_MONTH, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    // A missing month reads as 0 and fails the lower bound, so sConsumed needs no test here. The
    // same holds for the day.
    STL_TRY_THROW( ( sValue >= 1 ) && ( sValue <= 12 ), RAMP_ERR_MONTH );
    aDtlExpTime->mMonth = sValue;

    STL_TRY( dtfExpectSeparator( &sPos, sEnd, '-', aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_DAY, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    // A coarse check with its own error code: 31 April passes here and fails against dtlDayTab
    // below.
    STL_TRY_THROW( ( sValue >= 1 ) && ( sValue <= 31 ), RAMP_ERR_DAY );
    aDtlExpTime->mDay = sValue;

    // A DATE literal ends with the day, apart from trailing blanks, and moving sPos to the end
    // keeps those out of the returned rest. For the other types the blanks stay in the rest, where
    // the time reader looks for them.
    if( aDataType == DTL_TYPE_DATE )
    {
        STL_TRY_THROW( dtfSkipBlank( sPos, sEnd ) == sEnd, RAMP_ERR_LITERAL );
        sPos = sEnd;
    }

    /* the leap rule on the stored (astronomical) year */
    sLeap = DTL_IS_LEAP( (stlInt64)aDtlExpTime->mYear ) ? 1 : 0;
    // The range test on the month keeps the table index within 0 to 11. 29 February of year -1
    // passes, because its stored year 0 is a leap year.
    STL_TRY_THROW( aDtlExpTime->mDay <= dtlDayTab[sLeap][aDtlExpTime->mMonth - 1], RAMP_ERR_DAY_FOR_MONTH );

    *aRest       = sPos;
    *aRestLength = sEnd - sPos;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LITERAL )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_MONTH )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_MONTH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DAY )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_DAY_OF_MONTH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_DAY_FOR_MONTH )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_DAY_FOR_MONTH, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Reads hour, minute and second, all three required, then an optional fraction, which goes to
// *aFractionalSecond and not into the record. The rest it returns is the zone text for the types
// that have a zone, and empty for the others.
stlStatus dtfToTimeInfoFromTypedLiteral( dtlDataType       aDataType,
                                         const stlChar   * aString,
                                         stlInt64          aStringLength,
                                         dtlExpTime      * aDtlExpTime,
                                         stlInt32        * aFractionalSecond,
                                         const stlChar  ** aRest,
                                         stlInt64        * aRestLength,
                                         dtlFuncVector   * aVectorFunc,
                                         void            * aVectorArg,
                                         stlErrorStack   * aErrorStack )
{
    const stlChar * sEnd = aString + ( ( aStringLength > 0 ) ? aStringLength : 0 );
    const stlChar * sPos = dtfSkipBlank( aString, sEnd );
    stlInt32        sValue;
    stlInt32        sConsumed;

    (void)aVectorFunc;
    (void)aVectorArg;

    /* after a date the time follows a blank */
    if( ( aDataType == DTL_TYPE_TIMESTAMP ) || ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) )
    {
        // If sPos has not moved from aString, no blank stood between the day and the hour.
        STL_TRY_THROW( sPos > aString, RAMP_ERR_LITERAL );
    }
    STL_TRY_THROW( sPos < sEnd, RAMP_ERR_LITERAL );

    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_HOUR, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    // Hour 0 is legal, so sConsumed has to tell "00" from a missing hour as in ":30:00". Minute
    // and second need the same test.
    STL_TRY_THROW( ( sConsumed > 0 ) && ( sValue <= 23 ), RAMP_ERR_HOUR );
    aDtlExpTime->mHour = sValue;

    STL_TRY( dtfExpectSeparator( &sPos, sEnd, ':', aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_MINUTE, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sConsumed > 0 ) && ( sValue <= 59 ), RAMP_ERR_MINUTE );
    aDtlExpTime->mMinute = sValue;

    STL_TRY( dtfExpectSeparator( &sPos, sEnd, ':', aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_SECOND, &sValue, &sConsumed, aErrorStack ) == STL_SUCCESS );
    // 60 is refused, so a leap second cannot be written.
    STL_TRY_THROW( ( sConsumed > 0 ) && ( sValue <= 59 ), RAMP_ERR_SECOND );
    aDtlExpTime->mSecond = sValue;

    *aFractionalSecond = 0;
    sPos = dtfSkipBlank( sPos, sEnd );
    // Blanks are allowed on both sides of the point, and a point with no digits after it is
    // accepted as fraction 0.
    if( ( sPos < sEnd ) && ( *sPos == '.' ) )
    {
        sPos = dtfSkipBlank( sPos + 1, sEnd );
        if( sPos < sEnd )
        {
            STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_FRACTION, &sValue, &sConsumed,
                                   aErrorStack ) == STL_SUCCESS );
            // The scale below is chosen by the characters consumed, leading zeros included: "5"
            // gives 5 * 100000 = 500000 and "05" gives 5 * 10000 = 50000.
            STL_TRY_THROW( sValue <= 999999, RAMP_ERR_FRACTION );
            *aFractionalSecond = (stlInt32)( sValue * dtfFractionalSecondAdjustScale[sConsumed] );
            sPos = dtfSkipBlank( sPos, sEnd );
        }
    }

    // Without a zone the literal must end here. The zone types leave whatever follows, even
    // nothing, to the zone reader.
    if( ( aDataType == DTL_TYPE_TIME ) || ( aDataType == DTL_TYPE_TIMESTAMP ) )
    {
        STL_TRY_THROW( sPos == sEnd, RAMP_ERR_LITERAL );
    }

    *aRest       = sPos;
    *aRestLength = sEnd - sPos;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LITERAL )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_HOUR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_HOUR, NULL, aErrorStack, 0, 23 );
    }

    STL_CATCH( RAMP_ERR_MINUTE )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_MINUTE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_SECOND )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_SECOND, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_FRACTION )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_FRACTIONAL_SECOND, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a signed hour and minute and stores the offset with its sign turned round: "+09:00" is
// 32400 seconds and gives -32400, "-03:30" gives 12600. *aTimeZone is written only on success.
stlStatus dtfToTimeZoneInfoFromTypedLiteral( dtlDataType     aDataType,
                                             const stlChar * aString,
                                             stlInt64        aStringLength,
                                             stlInt32      * aTimeZone,
                                             dtlFuncVector * aVectorFunc,
                                             void          * aVectorArg,
                                             stlErrorStack * aErrorStack )
{
    const stlChar * sEnd = aString + ( ( aStringLength > 0 ) ? aStringLength : 0 );
    const stlChar * sPos = dtfSkipBlank( aString, sEnd );
    stlBool         sIsNegative;
    stlInt32        sHour;
    stlInt32        sMinute;
    stlInt32        sConsumed;
    stlInt32        sOffset;

    (void)aDataType;
    (void)aVectorFunc;
    (void)aVectorArg;

    STL_TRY_THROW( sPos < sEnd, RAMP_ERR_LITERAL );
    // The sign is mandatory, and leaving it out has an error of its own, apart from that for an
    // empty zone part.
    STL_TRY_THROW( ( *sPos == '+' ) || ( *sPos == '-' ), RAMP_ERR_TIME_ZONE );
    sIsNegative = ( *sPos == '-' ) ? STL_TRUE : STL_FALSE;

    // Unlike the sign of a year, this one may be followed by blanks.
    sPos = dtfSkipBlank( sPos + 1, sEnd );
    STL_TRY_THROW( sPos < sEnd, RAMP_ERR_LITERAL );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_TZ_HOUR, &sHour, &sConsumed, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sConsumed > 0 ) && ( sHour <= 14 ), RAMP_ERR_TZ_HOUR );

    STL_TRY( dtfExpectSeparator( &sPos, sEnd, ':', aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfReadField( &sPos, sEnd, DTF_LITERAL_TZ_MINUTE, &sMinute, &sConsumed, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sConsumed > 0 ) && ( sMinute <= 59 ), RAMP_ERR_TZ_MINUTE );

    // The zone is the last part of a literal, so nothing but blanks may follow the minutes.
    STL_TRY_THROW( dtfSkipBlank( sPos, sEnd ) == sEnd, RAMP_ERR_LITERAL );

    // The sign is applied to the sum and not to the hour, so "-00:30" keeps its sign and the
    // minutes count in the same direction as the hours.
    sOffset = sHour * DTL_SECS_PER_HOUR + sMinute * DTL_SECS_PER_MINUTE;
    sOffset = ( sIsNegative == STL_TRUE ) ? -sOffset : sOffset;
    // The two field checks let through totals up to 14:59, so the sum needs a limit of its own in
    // both directions.
    STL_TRY_THROW( ( sOffset >= -DTL_TIME_ZONE_MAX_OFFSET ) && ( sOffset <= DTL_TIME_ZONE_MAX_OFFSET ),
                   RAMP_ERR_TIME_ZONE );

    *aTimeZone = -sOffset;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LITERAL )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_LITERAL_MISMATCH, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TIME_ZONE )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_TIME_ZONE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TZ_HOUR )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_TIME_ZONE_HOUR, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_TZ_MINUTE )
    {
        (void)dtfPushLiteralError( DTL_ERRCODE_INVALID_TIME_ZONE_MINUTE, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Whether a literal carries a zone: past the date part (its second "-"),
 * the second ":" of the time, then a sign, then a ":" after it.
 */
stlBool dtfIsExistTimeZoneStr( const stlChar * aString, stlInt64 aStringLength, stlInt8 aHasDatePart )
{
    // Looks for characters and checks no values, so STL_TRUE tells that a zone part is present,
    // not that the literal is valid.
    const stlChar * sPos = aString;
    const stlChar * sEnd = aString + ( ( aStringLength > 0 ) ? aStringLength : 0 );
    stlInt32        sCount;

    if( sPos >= sEnd )
    {
        return STL_FALSE;
    }

    // Two hyphens must come first, or the text has no full date part and hence no zone. In a
    // literal with a signed year the sign is the first hyphen and the scan stops before the month;
    // the search for colons still carries it past the date.
    if( aHasDatePart == 1 )
    {
        for( sCount = 0; ( sPos < sEnd ) && ( sCount < 2 ); sPos++ )
        {
            if( *sPos == '-' )
            {
                sCount++;
            }
        }
        if( sCount < 2 )
        {
            return STL_FALSE;
        }
    }

    // sPos ends just past the second colon, on the seconds in "10:20:30+09:00". In "10:20+09:00"
    // the second colon is that of the zone, no sign follows it, and the answer is STL_FALSE.
    for( sCount = 0; ( sPos < sEnd ) && ( sCount < 2 ); sPos++ )
    {
        if( *sPos == ':' )
        {
            sCount++;
        }
    }
    if( sCount < 2 )
    {
        return STL_FALSE;
    }

    while( ( sPos < sEnd ) && ( *sPos != '+' ) && ( *sPos != '-' ) )
    {
        sPos++;
    }
    if( sPos >= sEnd )
    {
        return STL_FALSE;
    }

    // The colon is required, so "10:20:30+09" does not count as having a zone. A sign in last
    // place leaves zero characters to search.
    return ( stlMemchr( sPos + 1, ':', (stlSize)( sEnd - sPos - 1 ) ) != NULL ) ? STL_TRUE : STL_FALSE;
}
