/*
 * dtdDateTimeValue.cpp: the value operations the five datetime types
 * share: text through the session's compiled formats, typed literals and
 * rendering for an available size.  The per-type files hand their type id
 * to these.
 */
#include <dtdDateTimeValue.h>

namespace
{

// Pushes one abort-level entry without message arguments and returns STL_FAILURE, so a caller can
// push and fail in one statement. The catch blocks below drop the result because they fall through
// to their own failure return.
stlStatus dtdPushDateTimeError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* The error that replaces an assembling error: a date or a time literal. */
stlInt32 dtdLiteralErrorOf( dtlDataType aDataType )
{
    // Both timestamp types fall on the date side. A TIMESTAMP whose parts cannot be assembled is
    // therefore reported as an invalid date literal, even when the time part is the cause.
    return ( ( aDataType == DTL_TYPE_TIME ) || ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ) ?
        DTL_ERRCODE_INVALID_TIME_LITERAL : DTL_ERRCODE_INVALID_DATE_LITERAL;
}

/* Builds the image of a parsed datetime; an assembling error becomes the type's literal error. */
stlStatus dtdAssemble( dtlDataType        aDataType,
                       const dtlExpTime * aDtlExpTime,
                       stlInt32           aFraction,
                       stlInt32           aPrecision,
                       stlInt32           aTimeZone,
                       dtlDataValue     * aValue,
                       stlErrorStack    * aErrorStack )
{
    // The image is built in scratch first, so a failing conversion leaves the bytes and length of
    // aValue as they were.
    stlChar   sImage[DTL_TIMESTAMPTZ_SIZE];
    stlInt64  sSize = dtdDateTimeImageSize( aDataType );
    stlStatus sStatus;

    switch( aDataType )
    {
        // A DATE takes no fraction, precision or zone, so whatever the caller holds in those
        // arguments has no effect here.
        case DTL_TYPE_DATE:
            sStatus = dtdDtlExpTime2Date( aDtlExpTime, (dtlDateType *)sImage, aErrorStack );
            break;
        case DTL_TYPE_TIME:
            sStatus = dtdDtlExpTime2Time( aDtlExpTime, aFraction, aPrecision, (dtlTimeType *)sImage, aErrorStack );
            break;
        case DTL_TYPE_TIMESTAMP:
            sStatus = dtdDtlExpTime2Timestamp( aDtlExpTime, aFraction, aPrecision, (dtlTimestampType *)sImage,
                                               aErrorStack );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            sStatus = dtdDtlExpTime2TimeTz( aDtlExpTime, aFraction, aPrecision, aTimeZone,
                                            (dtlTimeTzType *)sImage, aErrorStack );
            break;
        // Stands for TIMESTAMP WITH TIME ZONE, but any other id would land here too. The text path
        // has already refused such ids through the NULL format. The typed literal path makes no
        // such check, so its callers must pass one of the five types.
        default:
            sStatus = dtdDtlExpTime2TimestampTz( aDtlExpTime, aFraction, aPrecision, aTimeZone,
                                                 (dtlTimestampTzType *)sImage, aErrorStack );
            break;
    }

    // One entry is popped and one pushed, which counts on a failing converter having left a single
    // entry of its own. Without the pop the caller would find both errors on the stack. Parse
    // errors never come this way: the callers return them unchanged before assembling.
    if( sStatus != STL_SUCCESS )
    {
        (void)stlPopError( aErrorStack );
        return dtdPushDateTimeError( dtdLiteralErrorOf( aDataType ), aErrorStack );
    }

    // Only the bytes belonging to the type are copied, not the whole scratch, which is sized for a
    // zoned timestamp. The callers have already checked that the destination has room for sSize
    // bytes.
    DTD_COPY_BYTES( aValue->mValue, sImage, sSize );
    aValue->mLength = sSize;
    return STL_SUCCESS;
}

} // namespace

// There are two sizes only: one for the two zoned types and one for the other three. This rests on
// the size constants being equal within each group, since dtdDateTimeBreakDown checks a zoned
// timestamp against this result and then copies DTL_TIMESTAMPTZ_SIZE bytes. A new datetime type
// with another size needs its own case here.
stlInt64 dtdDateTimeImageSize( dtlDataType aDataType )
{
    return ( ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) || ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ?
        DTL_TIMETZ_SIZE : DTL_DATE_SIZE;
}

// Asks the vector for the format through the getter of the type, passing aVectorArg along. An id
// outside the five gives NULL, and both callers turn a NULL into an internal error.
dtlDateTimeFormatInfo * dtdGetDateTimeFormatInfo( dtlDataType aDataType, dtlFuncVector * aVectorFunc, void * aVectorArg )
{
    switch( aDataType )
    {
        case DTL_TYPE_DATE:
            return aVectorFunc->mGetDateFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIME:
            return aVectorFunc->mGetTimeFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIMESTAMP:
            return aVectorFunc->mGetTimestampFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            return aVectorFunc->mGetTimeWithTimeZoneFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            return aVectorFunc->mGetTimestampWithTimeZoneFormatInfoFunc( aVectorArg );
        default:
            return NULL;
    }
}

// Checks room and precision before any parsing, then has the format parse the text into
// broken-down parts, which dtdAssemble packs into the image. The precision is not applied while
// parsing but handed on to the converter with the parsed fraction. The success-with-info flag is
// cleared and never raised here.
stlStatus dtdDateTimeSetValueFromText( dtlDataType          aDataType,
                                       dtlUnicodeEncoding   aEncoding,
                                       const void         * aString,
                                       stlInt64             aStringLength,
                                       stlInt64             aPrecision,
                                       stlInt64             aAvailableSize,
                                       dtlDataValue       * aValue,
                                       stlBool            * aSuccessWithInfo,
                                       dtlFuncVector      * aVectorFunc,
                                       void               * aVectorArg,
                                       stlErrorStack      * aErrorStack )
{
    dtlDateTimeFormatInfo * sFormatInfo;
    dtlExpTime              sDtlExpTime = {};
    stlInt32                sFraction = 0;
    stlInt32                sTimeZone = 0;
    // Stays at the maximum for a DATE, where dtdAssemble does not use it. For the other types the
    // check below replaces it with the precision derived from aPrecision.
    stlInt32                sPrecision = DTL_FRACTIONAL_SECOND_MAX_PRECISION;

    *aSuccessWithInfo = STL_FALSE;

    // The limit is the size passed by the caller, not aValue->mBufferSize, which the typed literal
    // function uses because it receives no size.
    STL_TRY_THROW( aAvailableSize >= dtdDateTimeImageSize( aDataType ), RAMP_ERR_NO_ROOM );
    // A DATE has no fractional seconds, so its aPrecision is ignored instead of being checked.
    if( aDataType != DTL_TYPE_DATE )
    {
        STL_TRY( dtdCheckFractionalSecondPrecision( aDataType, aPrecision, &sPrecision,
                                                    aErrorStack ) == STL_SUCCESS );
    }

    sFormatInfo = dtdGetDateTimeFormatInfo( aDataType, aVectorFunc, aVectorArg );
    STL_TRY_THROW( sFormatInfo != NULL, RAMP_ERR_NO_FORMAT );

    // The narrow and wide parsers fill the same three results, so everything after this choice is
    // independent of the encoding.
    if( aEncoding == DTL_UNICODE_NONE )
    {
        STL_TRY( dtfToDateTimeFromString( aDataType, (const stlChar *)aString, aStringLength, sFormatInfo,
                                          &sDtlExpTime, &sFraction, &sTimeZone, aVectorFunc, aVectorArg,
                                          aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtfToDateTimeFromWCharString( aEncoding, aDataType, aString, aStringLength, sFormatInfo,
                                               &sDtlExpTime, &sFraction, &sTimeZone, aVectorFunc, aVectorArg,
                                               aErrorStack ) == STL_SUCCESS );
    }

    // Returning here keeps the success path, and a failure already reported by dtdAssemble, out of
    // the catch blocks below.
    return dtdAssemble( aDataType, &sDtlExpTime, sFraction, sPrecision, sTimeZone, aValue, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtdPushDateTimeError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NO_FORMAT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack,
                      "dtdDateTimeSetValueFromText()" );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Turns an image back into parts, going by the type stored in the value itself. The length is
// checked before the outputs are cleared, so a value of the wrong length leaves them untouched.
// Conversions involving a date can fail, while those of the two time types return no status.
stlStatus dtdDateTimeBreakDown( const dtlDataValue * aValue,
                                dtlExpTime         * aDtlExpTime,
                                stlInt32           * aFraction,
                                stlInt32           * aTimeZone,
                                stlErrorStack      * aErrorStack )
{
    // The zoned images are copied into these locals instead of being read through a cast pointer,
    // so mValue needs no particular alignment.
    dtlTimeTzType      sTimeTz;
    dtlTimestampTzType sTimestampTz;

    STL_TRY( dtdCheckImageLength( aValue, dtdDateTimeImageSize( aValue->mType ), aErrorStack ) == STL_SUCCESS );

    *aDtlExpTime = dtlExpTime{};
    *aFraction   = 0;
    *aTimeZone   = 0;

    switch( aValue->mType )
    {
        case DTL_TYPE_DATE:
            STL_TRY( dtdDate2dtlExpTime( dtdReadInt64( aValue->mValue ), aDtlExpTime, aErrorStack ) == STL_SUCCESS );
            break;
        case DTL_TYPE_TIME:
            dtdTime2dtlExpTime( dtdReadInt64( aValue->mValue ), aDtlExpTime, aFraction );
            break;
        case DTL_TYPE_TIMESTAMP:
            STL_TRY( dtdTimestamp2dtlExpTime( dtdReadInt64( aValue->mValue ), aDtlExpTime, aFraction,
                                              aErrorStack ) == STL_SUCCESS );
            break;
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            DTD_COPY_BYTES( &sTimeTz, aValue->mValue, DTL_TIMETZ_SIZE );
            dtdTimeTz2dtlExpTime( &sTimeTz, aDtlExpTime, aFraction, aTimeZone );
            break;
        // Taken for every id not listed above, so the caller must make sure that the type is one
        // of the five. Note the argument order: this converter takes the zone output before the
        // broken-down time, unlike the TIME WITH TIME ZONE one.
        default:
            DTD_COPY_BYTES( &sTimestampTz, aValue->mValue, DTL_TIMESTAMPTZ_SIZE );
            STL_TRY( dtdTimestampTz2dtlExpTime( sTimestampTz.mTimestamp, sTimestampTz.mTimeZone, aTimeZone,
                                                aDtlExpTime, aFraction, aErrorStack ) == STL_SUCCESS );
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The reverse of setting from text: finds the format of the value's type, breaks the image down
// and renders the parts. The buffer size goes to the renderer as it is, and no cutting is done
// here. Callers wanting cut text use dtdDateTimeToStringForAvailableSize.
stlStatus dtdDateTimeToText( dtlUnicodeEncoding   aEncoding,
                             dtlDataValue       * aValue,
                             stlInt64             aAvailableSize,
                             void               * aBuffer,
                             stlInt64           * aLength,
                             dtlFuncVector      * aVectorFunc,
                             void               * aVectorArg,
                             stlErrorStack      * aErrorStack )
{
    dtlDateTimeFormatInfo * sFormatInfo;
    dtlExpTime              sDtlExpTime;
    stlInt32                sFraction;
    stlInt32                sTimeZone;
    stlBool                 sHasZone;

    // The lookup must come before the breakdown. It refuses a type outside the five, which the
    // breakdown would otherwise read as a zoned timestamp.
    sFormatInfo = dtdGetDateTimeFormatInfo( aValue->mType, aVectorFunc, aVectorArg );
    STL_TRY_THROW( sFormatInfo != NULL, RAMP_ERR_NO_FORMAT );

    STL_TRY( dtdDateTimeBreakDown( aValue, &sDtlExpTime, &sFraction, &sTimeZone, aErrorStack ) == STL_SUCCESS );
    // The breakdown gives zone 0 for types without a zone, which looks the same as a real zone of
    // 0. Passing NULL instead of the address tells the renderer that there is no zone at all.
    sHasZone = ( ( aValue->mType == DTL_TYPE_TIME_WITH_TIME_ZONE ) ||
                 ( aValue->mType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ) ? STL_TRUE : STL_FALSE;

    if( aEncoding == DTL_UNICODE_NONE )
    {
        STL_TRY( dtfDateTimeToChar( sFormatInfo, &sDtlExpTime, sFraction, sHasZone ? &sTimeZone : NULL,
                                    aAvailableSize, (stlChar *)aBuffer, aLength, aVectorFunc, aVectorArg,
                                    aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtfDateTimeToWCharString( aEncoding, sFormatInfo, &sDtlExpTime, sFraction,
                                           sHasZone ? &sTimeZone : NULL, aAvailableSize, aBuffer, aLength,
                                           aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_FORMAT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtdDateTimeToText()" );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The whole text rendered into scratch, then cut to the available size. */
DTD_DECLARE_TO_STRING( dtdDateTimeToStringForAvailableSize )
{
    stlChar  sScratch[DTF_DATETIME_TO_CHAR_SCRATCH_SIZE];
    stlInt64 sLength;

    // The renderer gets the scratch size, not aAvailableSize, so a small caller buffer does not
    // affect rendering and matters only to the cut afterwards. The function comes from a table
    // indexed by the value's type, so mType must be a valid index into it.
    STL_TRY( dtdToStringFuncList[aValue->mType]( aValue, aPrecision, aScale, DTF_DATETIME_TO_CHAR_SCRATCH_SIZE,
                                                 sScratch, &sLength, aVectorFunc, aVectorArg,
                                                 aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sScratch, sLength, aAvailableSize, aBuffer );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the literal in up to three steps, date, time and zone, each starting where the one before
// stopped. DATE runs the first only, TIME the second only, TIMESTAMP the first two, TIME WITH TIME
// ZONE the last two and TIMESTAMP WITH TIME ZONE all three. No format is looked up and the steps
// get NULL for the vector, so the session's formats play no part.
stlStatus dtdDateTimeSetValueFromTypedLiteral( dtlDataType     aDataType,
                                               const stlChar * aString,
                                               stlInt64        aStringLength,
                                               dtlDataValue  * aValue,
                                               stlErrorStack * aErrorStack )
{
    dtlExpTime      sDtlExpTime = {};
    stlInt32        sFraction = 0;
    stlInt32        sTimeZone = 0;
    // The unread remainder of the literal. Each step that reports one moves both variables
    // forward, so the order of the steps must follow the order of the parts in the text.
    const stlChar * sRest = aString;
    stlInt64        sRestLength = aStringLength;

    STL_TRY_THROW( aValue->mBufferSize >= dtdDateTimeImageSize( aDataType ), RAMP_ERR_NO_ROOM );

    if( ( aDataType == DTL_TYPE_DATE ) || ( aDataType == DTL_TYPE_TIMESTAMP ) ||
        ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) )
    {
        STL_TRY( dtfToDateInfoFromTypedLiteral( aDataType, sRest, sRestLength, &sDtlExpTime, &sRest, &sRestLength,
                                                NULL, NULL, aErrorStack ) == STL_SUCCESS );
    }
    // Writes into the same sDtlExpTime as the date step, so a timestamp ends up with both halves.
    // For the two time types the date fields keep the zeros of the initializer.
    if( aDataType != DTL_TYPE_DATE )
    {
        STL_TRY( dtfToTimeInfoFromTypedLiteral( aDataType, sRest, sRestLength, &sDtlExpTime, &sFraction, &sRest,
                                                &sRestLength, NULL, NULL, aErrorStack ) == STL_SUCCESS );
    }
    // This step reports no remainder, so it has to stay last.
    if( ( aDataType == DTL_TYPE_TIME_WITH_TIME_ZONE ) || ( aDataType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) )
    {
        STL_TRY( dtfToTimeZoneInfoFromTypedLiteral( aDataType, sRest, sRestLength, &sTimeZone, NULL, NULL,
                                                    aErrorStack ) == STL_SUCCESS );
    }

    /* literals keep full microsecond precision */
    return dtdAssemble( aDataType, &sDtlExpTime, sFraction, DTL_FRACTIONAL_SECOND_MAX_PRECISION, sTimeZone,
                        aValue, aErrorStack );

    STL_CATCH( RAMP_ERR_NO_ROOM )
    {
        (void)dtdPushDateTimeError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
