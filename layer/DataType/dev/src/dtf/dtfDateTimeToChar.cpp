/*
 * dtfDateTimeToChar.cpp: rendering a broken-down datetime by a compiled
 * format model.
 *
 * The broken-down time may come from an application (the SQL tool renders
 * its own), so fields are bounded before they index a table: two-digit
 * fields outside 0..99 take the general digit writer, which refuses a
 * number wider than its field, and names need a month or weekday in range.
 */
#include <dtfDateTime.h>

namespace
{

/* The general digit writer: the magnitude, zero-padded to exactly aWidth digits. */
inline stlBool dtfWriteDigits( stlInt64 aValue, stlInt32 aWidth, stlChar ** aCursor )
{
    stlUInt64 sMagnitude = ( aValue < 0 ) ? (stlUInt64)0 - (stlUInt64)aValue : (stlUInt64)aValue;
    stlChar * sEnd = *aCursor + aWidth;
    stlChar * sPos = sEnd;

    while( sPos > *aCursor )
    {
        *--sPos = (stlChar)( '0' + sMagnitude % 10 );
        sMagnitude /= 10;
    }
    if( sMagnitude != 0 )
    {
        return STL_FALSE;
    }
    *aCursor = sEnd;
    return STL_TRUE;
}

inline stlBool dtfWriteTwoDigits( stlInt64 aValue, stlChar ** aCursor )
{
    if( ( aValue >= 0 ) && ( aValue <= 99 ) )
    {
        DTD_COPY_BYTES( *aCursor, gDtfTwoDigitString[aValue], 2 );
        *aCursor += 2;
        return STL_TRUE;
    }
    return dtfWriteDigits( aValue, 2, aCursor );
}

inline void dtfWriteText( const stlChar * aText, stlInt32 aLength, stlChar ** aCursor )
{
    DTD_COPY_BYTES( *aCursor, aText, aLength );
    *aCursor += aLength;
}

/* A name of a table by value (month 1..12 at row value - 1, weekday 0..6 at row value). */
inline stlBool dtfWriteName( const dtfDateTimeNameString * aTable,
                             stlInt32                      aRow,
                             stlInt32                      aRows,
                             stlChar                    ** aCursor )
{
    if( ( aRow < 0 ) || ( aRow >= aRows ) )
    {
        return STL_FALSE;
    }
    dtfWriteText( aTable[aRow].mStr, aTable[aRow].mPaddedLen, aCursor );
    return STL_TRUE;
}

/* The year as a positive era year: 1 BC (year 0) is 1. */
inline stlInt64 dtfEraYear( stlInt32 aYear )
{
    return ( aYear >= 1 ) ? (stlInt64)aYear : 1 - (stlInt64)aYear;
}

/* Computed once per rendering, on first use. */
struct dtfJulianCache
{
    stlBool  mKnown;
    stlInt32 mJulian;
};

inline stlInt32 dtfJulian( const dtlExpTime * aDtlExpTime, dtfJulianCache * aCache )
{
    if( aCache->mKnown == STL_FALSE )
    {
        aCache->mJulian = dtdDate2JulianDate( aDtlExpTime->mYear, aDtlExpTime->mMonth, aDtlExpTime->mDay );
        aCache->mKnown  = STL_TRUE;
    }
    return aCache->mJulian;
}

enum dtfRenderFailure
{
    DTF_RENDER_OK,
    DTF_RENDER_TOO_WIDE,   /* 12078 */
    DTF_RENDER_INTERNAL    /* 12176 */
};

/* Writes one keyword's output. */
dtfRenderFailure dtfRenderKeyword( stlInt32           aId,
                                   dtlExpTime       * aDtlExpTime,
                                   stlInt32           aFraction,
                                   stlInt32           aTimeZone,
                                   dtfJulianCache   * aJulian,
                                   stlChar         ** aCursor )
{
    stlBool  sOk = STL_TRUE;
    stlInt64 sValue;
    stlInt32 sWeekDay;
    stlInt32 sDayOfYear;
    stlInt32 sWeek;
    stlInt32 sISOYear;
    stlInt64 sZone;

    switch( aId )
    {
        case DTF_KW_A_D_:
        case DTF_KW_B_C_:
            dtfWriteText( ( aDtlExpTime->mYear < 1 ) ? "B.C." : "A.D.", 4, aCursor );
            break;
        case DTF_KW_a_d_:
        case DTF_KW_b_c_:
            dtfWriteText( ( aDtlExpTime->mYear < 1 ) ? "b.c." : "a.d.", 4, aCursor );
            break;
        case DTF_KW_AD:
        case DTF_KW_BC:
            dtfWriteText( ( aDtlExpTime->mYear < 1 ) ? "BC" : "AD", 2, aCursor );
            break;
        case DTF_KW_ad:
        case DTF_KW_bc:
            dtfWriteText( ( aDtlExpTime->mYear < 1 ) ? "bc" : "ad", 2, aCursor );
            break;
        case DTF_KW_A_M_:
        case DTF_KW_P_M_:
            dtfWriteText( ( aDtlExpTime->mHour % 24 < 12 ) ? "A.M." : "P.M.", 4, aCursor );
            break;
        case DTF_KW_a_m_:
        case DTF_KW_p_m_:
            dtfWriteText( ( aDtlExpTime->mHour % 24 < 12 ) ? "a.m." : "p.m.", 4, aCursor );
            break;
        case DTF_KW_AM:
        case DTF_KW_PM:
            dtfWriteText( ( aDtlExpTime->mHour % 24 < 12 ) ? "AM" : "PM", 2, aCursor );
            break;
        case DTF_KW_Am:
        case DTF_KW_Pm:
            dtfWriteText( ( aDtlExpTime->mHour % 24 < 12 ) ? "Am" : "Pm", 2, aCursor );
            break;
        case DTF_KW_am:
        case DTF_KW_pm:
            dtfWriteText( ( aDtlExpTime->mHour % 24 < 12 ) ? "am" : "pm", 2, aCursor );
            break;
        case DTF_KW_CC:
            sValue = ( dtfEraYear( aDtlExpTime->mYear ) - 1 ) / 100 + 1;
            sOk = dtfWriteDigits( sValue, ( sValue >= 100 ) ? 3 : 2, aCursor );
            break;
        case DTF_KW_DAY:
        case DTF_KW_Day:
        case DTF_KW_day:
        case DTF_KW_DY:
        case DTF_KW_Dy:
        case DTF_KW_dy:
        {
            const dtfDateTimeNameString * sTable;

            sWeekDay = dtdJulianDateToWeekDay( dtfJulian( aDtlExpTime, aJulian ) );
            aDtlExpTime->mWeekDay = sWeekDay;
            switch( aId )
            {
                case DTF_KW_DAY: sTable = DTF_DATETIME_FMT_DAY_UPPER_STR; break;
                case DTF_KW_Day: sTable = DTF_DATETIME_FMT_DAY_FIRST_UPPER_STR; break;
                case DTF_KW_day: sTable = DTF_DATETIME_FMT_DAY_LOWER_STR; break;
                case DTF_KW_DY:  sTable = DTF_DATETIME_FMT_DY_UPPER_STR; break;
                case DTF_KW_Dy:  sTable = DTF_DATETIME_FMT_DY_FIRST_UPPER_STR; break;
                default:         sTable = DTF_DATETIME_FMT_DY_LOWER_STR; break;
            }
            (void)dtfWriteName( sTable, sWeekDay, 7, aCursor );
            break;
        }
        case DTF_KW_D:
            sWeekDay = dtdJulianDateToWeekDay( dtfJulian( aDtlExpTime, aJulian ) );
            aDtlExpTime->mWeekDay = sWeekDay;
            *(*aCursor)++ = (stlChar)( '1' + sWeekDay );
            break;
        case DTF_KW_DDD:
            sDayOfYear = dtfJulian( aDtlExpTime, aJulian ) - dtdDate2JulianDate( aDtlExpTime->mYear, 1, 1 ) + 1;
            aDtlExpTime->mYearDay = sDayOfYear;
            sOk = dtfWriteDigits( sDayOfYear, 3, aCursor );
            break;
        case DTF_KW_DD:
            sOk = dtfWriteTwoDigits( aDtlExpTime->mDay, aCursor );
            break;
        case DTF_KW_FF1:
            sOk = dtfWriteDigits( aFraction / 100000, 1, aCursor );
            break;
        case DTF_KW_FF2:
            sOk = dtfWriteDigits( aFraction / 10000, 2, aCursor );
            break;
        case DTF_KW_FF3:
            sOk = dtfWriteDigits( aFraction / 1000, 3, aCursor );
            break;
        case DTF_KW_FF4:
            sOk = dtfWriteDigits( aFraction / 100, 4, aCursor );
            break;
        case DTF_KW_FF5:
            sOk = dtfWriteDigits( aFraction / 10, 5, aCursor );
            break;
        case DTF_KW_FF6:
        case DTF_KW_FF:
            sOk = dtfWriteDigits( aFraction, 6, aCursor );
            break;
        case DTF_KW_HH24:
            sOk = dtfWriteTwoDigits( aDtlExpTime->mHour, aCursor );
            break;
        case DTF_KW_HH12:
        case DTF_KW_HH:
            sValue = aDtlExpTime->mHour % 12;
            sOk = dtfWriteTwoDigits( ( sValue == 0 ) ? 12 : sValue, aCursor );
            break;
        case DTF_KW_IW:
            dtdDate2ISOWeek( aDtlExpTime->mYear, aDtlExpTime->mMonth, aDtlExpTime->mDay, &sWeek );
            sOk = dtfWriteTwoDigits( sWeek, aCursor );
            break;
        case DTF_KW_IYYY:
        case DTF_KW_IYY:
        case DTF_KW_IY:
        case DTF_KW_I:
            dtdDate2ISOYear( aDtlExpTime->mYear, aDtlExpTime->mMonth, aDtlExpTime->mDay, &sISOYear );
            sValue = ( sISOYear < 1 ) ? 1 - (stlInt64)sISOYear : (stlInt64)sISOYear;
            switch( aId )
            {
                case DTF_KW_IYYY: sOk = dtfWriteDigits( sValue, 4, aCursor ); break;
                case DTF_KW_IYY:  sOk = dtfWriteDigits( sValue % 1000, 3, aCursor ); break;
                case DTF_KW_IY:   sOk = dtfWriteDigits( sValue % 100, 2, aCursor ); break;
                default:          sOk = dtfWriteDigits( sValue % 10, 1, aCursor ); break;
            }
            break;
        case DTF_KW_J:
            sOk = dtfWriteDigits( dtfJulian( aDtlExpTime, aJulian ), 7, aCursor );
            break;
        case DTF_KW_MI:
            sOk = dtfWriteTwoDigits( aDtlExpTime->mMinute, aCursor );
            break;
        case DTF_KW_SS:
            sOk = dtfWriteTwoDigits( aDtlExpTime->mSecond, aCursor );
            break;
        case DTF_KW_MM:
            sOk = dtfWriteTwoDigits( aDtlExpTime->mMonth, aCursor );
            break;
        case DTF_KW_MONTH:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MONTH_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_Month:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MONTH_FIRST_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_month:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MONTH_LOWER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_MON:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MON_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_Mon:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MON_FIRST_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_mon:
            sOk = dtfWriteName( DTF_DATETIME_FMT_MON_LOWER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_RM:
            sOk = dtfWriteName( DTF_DATETIME_FMT_RM_MONTH_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_Rm:
            sOk = dtfWriteName( DTF_DATETIME_FMT_RM_MONTH_FIRST_UPPER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_rm:
            sOk = dtfWriteName( DTF_DATETIME_FMT_RM_MONTH_LOWER_STR, aDtlExpTime->mMonth - 1, 12, aCursor );
            return sOk ? DTF_RENDER_OK : DTF_RENDER_INTERNAL;
        case DTF_KW_Q:
            sOk = dtfWriteDigits( ( aDtlExpTime->mMonth - 1 ) / 3 + 1, 1, aCursor );
            break;
        case DTF_KW_RRRR:
        case DTF_KW_YYYY:
            sOk = dtfWriteDigits( dtfEraYear( aDtlExpTime->mYear ), 4, aCursor );
            break;
        case DTF_KW_RR:
        case DTF_KW_YY:
            sOk = dtfWriteTwoDigits( dtfEraYear( aDtlExpTime->mYear ) % 100, aCursor );
            break;
        case DTF_KW_YYY:
            sOk = dtfWriteDigits( dtfEraYear( aDtlExpTime->mYear ) % 1000, 3, aCursor );
            break;
        case DTF_KW_Y:
            sOk = dtfWriteDigits( dtfEraYear( aDtlExpTime->mYear ) % 10, 1, aCursor );
            break;
        case DTF_KW_Y_YYY:
            sValue = dtfEraYear( aDtlExpTime->mYear );
            sOk = dtfWriteDigits( sValue / 1000, 1, aCursor );
            if( sOk == STL_TRUE )
            {
                *(*aCursor)++ = ',';
                sOk = dtfWriteDigits( sValue - 1000 * ( sValue / 1000 ), 3, aCursor );
            }
            break;
        case DTF_KW_SYYYY:
            if( aDtlExpTime->mYear >= 1 )
            {
                sOk = dtfWriteDigits( aDtlExpTime->mYear, 4, aCursor );
            }
            else
            {
                *(*aCursor)++ = '-';
                sOk = dtfWriteDigits( 1 - (stlInt64)aDtlExpTime->mYear, 4, aCursor );
            }
            break;
        case DTF_KW_SSSSS:
            sValue = (stlInt64)aDtlExpTime->mHour * DTL_SECS_PER_HOUR +
                     (stlInt64)aDtlExpTime->mMinute * DTL_SECS_PER_MINUTE + aDtlExpTime->mSecond;
            sOk = dtfWriteDigits( sValue, 5, aCursor );
            break;
        case DTF_KW_TZH:
            sZone = aTimeZone;
            *(*aCursor)++ = ( sZone > 0 ) ? '-' : '+';
            sOk = dtfWriteTwoDigits( ( ( sZone < 0 ) ? -sZone : sZone ) / DTL_SECS_PER_HOUR, aCursor );
            break;
        case DTF_KW_TZM:
            sZone = aTimeZone;
            sOk = dtfWriteTwoDigits( ( ( ( sZone < 0 ) ? -sZone : sZone ) % DTL_SECS_PER_HOUR ) / DTL_SECS_PER_MINUTE,
                                     aCursor );
            break;
        case DTF_KW_WW:
            sDayOfYear = dtfJulian( aDtlExpTime, aJulian ) - dtdDate2JulianDate( aDtlExpTime->mYear, 1, 1 );
            aDtlExpTime->mYearDay = sDayOfYear + 1;
            sOk = dtfWriteTwoDigits( sDayOfYear / 7 + 1, aCursor );
            break;
        case DTF_KW_W:
            sOk = dtfWriteDigits( ( aDtlExpTime->mDay - 1 ) / 7 + 1, 1, aCursor );
            break;
        default:
            return DTF_RENDER_INTERNAL;
    }

    return ( sOk == STL_TRUE ) ? DTF_RENDER_OK : DTF_RENDER_TOO_WIDE;
}

stlStatus dtfPushInternal( const stlChar * aFunction, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, aFunction );
    return STL_FAILURE;
}

} // namespace

stlStatus dtfDateTimeToChar( dtlDateTimeFormatInfo * aFormatInfo,
                             dtlExpTime            * aDtlExpTime,
                             stlInt32                aFractionalSecond,
                             stlInt32              * aTimeZone,
                             stlInt64                aAvailableSize,
                             stlChar               * aResult,
                             stlInt64              * aLength,
                             dtlFuncVector         * aVectorFunc,
                             void                  * aVectorArg,
                             stlErrorStack         * aErrorStack )
{
    const dtlDateTimeFormatElement * sElement;
    const stlChar                  * sText;
    stlChar                        * sCursor = aResult;
    dtfJulianCache                   sJulian = { STL_FALSE, 0 };
    stlInt32                         sTimeZone = ( aTimeZone != NULL ) ? *aTimeZone : 0;
    stlInt32                         sId;
    dtfRenderFailure                 sFailure;

    (void)aVectorFunc;
    (void)aVectorArg;

    /* checked against the widest text of the model, whatever this value needs */
    if( aFormatInfo->mMaxResultLength > aAvailableSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_RESULT_TOO_LONG, NULL, aErrorStack );
        return STL_FAILURE;
    }

    sElement = dtlGetDateTimeFormatFirstElement( aFormatInfo );
    sText    = dtlGetDateTimeFormatString( aFormatInfo );

    for( ; sElement->mType != DTL_DATETIME_FORMAT_ELEMENT_END; sElement++ )
    {
        if( sElement->mType == DTL_DATETIME_FORMAT_ELEMENT_LITERAL )
        {
            dtfWriteText( sText + sElement->mPosition, sElement->mLength, &sCursor );
            continue;
        }

        sId = sElement->mKeyword->mId;
        if( ( sId < 0 ) || ( sId >= DTF_KW_ID_MAX ) )
        {
            return dtfPushInternal( "dtfDateTimeToChar()", aErrorStack );
        }

        sFailure = dtfRenderKeyword( sId, aDtlExpTime, aFractionalSecond, sTimeZone, &sJulian, &sCursor );
        if( sFailure == DTF_RENDER_TOO_WIDE )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, NULL, aErrorStack );
            return STL_FAILURE;
        }
        if( sFailure == DTF_RENDER_INTERNAL )
        {
            return dtfPushInternal( "dtfDateTimeToChar()", aErrorStack );
        }
    }

    *aLength = sCursor - aResult;
    if( *aLength > aFormatInfo->mMaxResultLength )
    {
        return dtfPushInternal( "dtfDateTimeToChar()", aErrorStack );
    }

    return STL_SUCCESS;
}

stlStatus dtfDateTimeToWCharString( dtlUnicodeEncoding      aEncoding,
                                    dtlDateTimeFormatInfo * aFormatInfo,
                                    dtlExpTime            * aDtlExpTime,
                                    stlInt32                aFractionalSecond,
                                    stlInt32              * aTimeZone,
                                    stlInt64                aAvailableSize,
                                    void                  * aResult,
                                    stlInt64              * aLength,
                                    dtlFuncVector         * aVectorFunc,
                                    void                  * aVectorArg,
                                    stlErrorStack         * aErrorStack )
{
    stlChar  sScratch[DTF_DATETIME_TO_CHAR_SCRATCH_SIZE];
    stlInt64 sLength;
    stlInt64 sConsumed;
    stlInt64 sTotal;

    STL_TRY( dtfDateTimeToChar( aFormatInfo, aDtlExpTime, aFractionalSecond, aTimeZone,
                                DTF_DATETIME_TO_CHAR_SCRATCH_SIZE, sScratch, &sLength,
                                aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );

    STL_TRY( dtlMbToUnicodeConversion( aVectorFunc->mGetCharSetIDFunc( aVectorArg ), aEncoding,
                                       sScratch, sLength, aResult, aAvailableSize, &sConsumed, &sTotal,
                                       aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sTotal <= aAvailableSize, RAMP_ERR_TOO_LONG );

    *aLength = sTotal;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_RESULT_TOO_LONG, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
