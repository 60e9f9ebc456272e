/*
 * dtlTimeZone.cpp: datetime values from a stlTime at the session's GMT
 * offset (or the system's), rendering for callers without a session, and
 * the zone-part scan of typed literals.
 */
#include <dtfNumeric.h>
#include <dtdDateTimeValue.h>

namespace
{

// Pushes the error and yields STL_FAILURE in every case. The callers discard that status because
// they use it inside STL_CATCH blocks and return STL_FAILURE themselves after STL_FINISH.
stlStatus dtlPushOverflow( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATETIME_FIELD_OVERFLOW, NULL, aErrorStack );
    return STL_FAILURE;
}

// Final step of the setters that build their value as one 64-bit integer. The size test comes
// before the write, so a buffer that is too short leaves both the value bytes and mLength as they
// were.
stlStatus dtlStoreInt64Image( dtlDataValue * aValue, stlInt64 aImage, stlErrorStack * aErrorStack )
{
    if( aValue->mBufferSize < (stlInt32)sizeof( aImage ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    dtdWriteInt64( aValue->mValue, aImage );
    aValue->mLength = sizeof( aImage );
    return STL_SUCCESS;
}

} // namespace

// The macro supplies the parameter list, so aStlTime, aVectorFunc, aVectorArg, aValue and
// aErrorStack have no visible declaration here. The offset is fetched anew on each call through
// the session's function vector.
DTL_DECLARE_SET_FROM_STL_TIME( dtlDateSetValueFromStlTime )
{
    (void)aPrecision; (void)aScale; (void)aAvailableSize;
    return dtdDateSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                  aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampSetValueFromStlTime )
{
    stlInt64 sLocal;

    (void)aScale; (void)aAvailableSize;

    // The unsigned cast tests both ends at once: a negative aStlTime becomes a huge number and
    // fails the same comparison as one above the maximum.
    STL_TRY_THROW( (stlUInt64)aStlTime <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );
    // The offset is in seconds and is widened before the multiplication, since even one hour, 3600
    // * 1000000, exceeds 32 bits. DTL_EPOCH_TIMESTAMP moves the value from the stlTime base to the
    // timestamp base.
    sLocal = aStlTime + DTL_EPOCH_TIMESTAMP + (stlInt64)aVectorFunc->mGetGMTOffsetFunc( aVectorArg ) * DTL_USECS_PER_SEC;
    // Adjusts sLocal in place to the requested precision. Clamping aPrecision first keeps the
    // narrowing cast from wrapping a very large value into a small, plausible precision.
    STL_TRY( dtdAdjustTimestamp( &sLocal, (stlInt32)STL_MAX( STL_MIN( aPrecision, STL_INT32_MAX ), STL_INT32_MIN ),
                                 aErrorStack ) == STL_SUCCESS );
    // Tested again because the offset or the precision adjustment can push a value near either end
    // out of range. The epoch is subtracted so that the same limits and the same unsigned
    // comparison apply.
    STL_TRY_THROW( (stlUInt64)( sLocal - DTL_EPOCH_TIMESTAMP ) <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );

    // The helper has already pushed its own error on a short buffer, so its status is returned
    // directly and does not pass through the overflow handler.
    return dtlStoreInt64Image( aValue, sLocal, aErrorStack );

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushOverflow( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeSetValueFromStlTime )
{
    stlInt64 sTime;
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    // Must come before the table lookups below, which use the sPrecision filled in here as their
    // index.
    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME, aPrecision, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( (stlUInt64)aStlTime <= (stlUInt64)DTL_MAX_STL_TIME, RAMP_ERR_OVERFLOW );

    // The remainder drops the date and keeps the time of day. For example, 01:00 GMT at offset
    // -18000 gives 3600000000 - 18000000000 = -14400000000.
    sTime = aStlTime % DTL_USECS_PER_DAY + (stlInt64)aVectorFunc->mGetGMTOffsetFunc( aVectorArg ) * DTL_USECS_PER_SEC;
    sTime = dtlTimestampTypeScale[sPrecision] *
            ( ( sTime + dtlTimestampTypeOffset[sPrecision] ) / dtlTimestampTypeScale[sPrecision] );
    /* a western offset makes it negative, an eastern one or the rounding may pass midnight */
    sTime %= DTL_USECS_PER_DAY;
    // A C++ remainder keeps the sign of its dividend, so the value now lies strictly between minus
    // one day and plus one day and a single addition is enough: -14400000000 becomes 72000000000,
    // which is 20:00 on the previous day.
    if( sTime < 0 )
    {
        sTime += DTL_USECS_PER_DAY;
    }

    return dtlStoreInt64Image( aValue, sTime, aErrorStack );

    STL_CATCH( RAMP_ERR_OVERFLOW )
    {
        (void)dtlPushOverflow( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimeTzSetValueFromStlTime )
{
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    // Passes on the checked sPrecision, not the raw aPrecision, together with the unshifted
    // aStlTime and the offset as separate arguments.
    return dtdTimeTzSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                    sPrecision, aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STL_TIME( dtlTimestampTzSetValueFromStlTime )
{
    stlInt32 sPrecision;

    (void)aScale; (void)aAvailableSize;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    return dtdTimestampTzSetValueFromStlTimeAndTimeZone( aStlTime, aVectorFunc->mGetGMTOffsetFunc( aVectorArg ),
                                                         sPrecision, aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* At the offset of the system's local time zone at that instant; the vector is not used. */
DTL_DECLARE_SET_FROM_STL_TIME( dtlSysTimestampTzSetValueFromStlTime )
{
    stlExpTime sExpTime;
    stlInt32   sPrecision;

    (void)aScale; (void)aAvailableSize; (void)aVectorFunc; (void)aVectorArg;

    STL_TRY( dtdCheckFractionalSecondPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, aPrecision, &sPrecision,
                                                aErrorStack ) == STL_SUCCESS );
    // Only the offset is taken from the broken-down time; the instant handed on below is still
    // aStlTime itself.
    stlMakeExpTimeByLocalTz( &sExpTime, aStlTime );
    return dtdTimestampTzSetValueFromStlTimeAndTimeZone( aStlTime, (stlInt32)sExpTime.mGMTOffset, sPrecision,
                                                         aValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlFromTimestampToStlTime( const dtlTimestampType * aTimestamp,
                                     stlTime                * aStlTime,
                                     dtlFuncVector          * aVectorFunc,
                                     void                   * aVectorArg,
                                     stlErrorStack          * aErrorStack )
{
    return dtfFromTimestampToStlTime( aTimestamp, aStlTime, aVectorFunc, aVectorArg, aErrorStack );
}

stlStatus dtlGetToCharDateTime( dtlDataType             aDataType,
                                dtlExpTime            * aDtlExpTime,
                                stlInt32                aFractionalSecond,
                                stlInt32              * aTimeZone,
                                dtlDateTimeFormatInfo * aFormatInfo,
                                stlInt64                aAvailableSize,
                                stlChar               * aResult,
                                stlInt64              * aLength,
                                stlErrorStack         * aErrorStack )
{
    (void)aDataType;
    // The signature carries no function vector, so NULLs are passed ahead of the error stack.
    // aDataType has no influence on the result.
    return dtfDateTimeToChar( aFormatInfo, aDtlExpTime, aFractionalSecond, aTimeZone, aAvailableSize, aResult,
                              aLength, NULL, NULL, aErrorStack );
}

stlBool dtlIsExistTimeZoneStr( const stlChar * aString, stlInt64 aStringLength, stlInt8 aHasDatePart )
{
    return dtfIsExistTimeZoneStr( aString, aStringLength, aHasDatePart );
}

/*
 * stlTime plus a NUMERIC number of days: the product with 86400000000 is
 * formed as NUMERIC values and its integer part added.  The sum is not
 * checked against the stlTime range (the caller keeps both within the
 * range it needs); it wraps instead of overflowing.
 */
stlStatus dtlFuncStlTimeAddNumber( stlTime         aStlTime,
                                   dtlDataValue  * aDays,
                                   stlTime       * aResult,
                                   dtlFuncVector * aVectorFunc,
                                   void          * aVectorArg,
                                   stlErrorStack * aErrorStack )
{
    // Storage for the two NUMERIC descriptors below, which only point at it, so neither may
    // outlive this call.
    dtlNumericValue  sDayImage;
    dtlNumericValue  sProductImage;
    dtlDataValue     sDayValue = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &sDayImage };
    dtlDataValue     sProduct = { DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, 0, &sProductImage };
    const stlUInt8 * sBytes;
    stlInt32         sExponent;
    stlUInt64        sMicro = 0;
    stlInt64         i;

    (void)aVectorFunc; (void)aVectorArg;

    // Guards the read of sBytes[0] below: an empty value is rejected as a length error, not
    // treated as zero days.
    STL_TRY_THROW( ( aDays->mLength >= 1 ) && ( aDays->mLength <= DTL_NUMERIC_MAX_SIZE ) &&
                   ( aDays->mLength <= aDays->mBufferSize ), RAMP_ERR_LENGTH );
    sBytes = (const stlUInt8 *)aDays->mValue;
    // Zero is a single marker byte with no exponent or digits, so it must be recognised before any
    // decoding.
    if( ( aDays->mLength == 1 ) && ( sBytes[0] == DTL_NUMERIC_ZERO_BYTE ) )
    {
        *aResult = aStlTime;
        return STL_SUCCESS;
    }

    STL_TRY( dtdToNumericFromInt64( DTL_USECS_PER_DAY, DTL_NUMERIC_MAX_PRECISION, 0, &sDayValue,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtfNumericMultiplication( aDays, &sDayValue, &sProduct, aErrorStack ) == STL_SUCCESS );

    sBytes = (const stlUInt8 *)sProduct.mValue;
    // The product needs its own zero test, because decoding the marker byte as an exponent would
    // give a meaningless number.
    if( !( ( sProduct.mLength == 1 ) && ( sBytes[0] == DTL_NUMERIC_ZERO_BYTE ) ) )
    {
        // The exponent is the power of 100 of the first digit. The high bit marks a positive
        // number; in a negative one the byte falls as the magnitude grows, so byte 57 means
        // exponent 5.
        sExponent = ( sBytes[0] & 0x80 ) ? (stlInt32)( sBytes[0] & 0x7F ) - DTL_NUMERIC_EXPONENT_BIAS :
                                           62 - (stlInt32)sBytes[0];
        /* below one microsecond in magnitude adds nothing */
        if( sExponent >= 0 )
        {
            // Days can only be added: a negative product of one microsecond or more is a range
            // error, while a smaller one never gets here and leaves the time unchanged.
            STL_TRY_THROW( ( sBytes[0] & 0x80 ) != 0, RAMP_ERR_RANGE );
            // 100 to the power 10 is already beyond 64 bits. Exponent 9 may still fit, so the
            // checked arithmetic below decides that case.
            STL_TRY_THROW( sExponent < 10, RAMP_ERR_RANGE );
            // Reads base-100 digits, each stored plus one, and stops at the units digit, which
            // cuts off fractions of a microsecond. Half a day is 43200000000, exponent 5, digits 4
            // and 32, so sMicro goes from 4 to 432.
            for( i = 1; ( i < sProduct.mLength ) && ( i <= sExponent + 1 ); i++ )
            {
                STL_TRY_THROW( !__builtin_mul_overflow( sMicro, 100, &sMicro ), RAMP_ERR_RANGE );
                STL_TRY_THROW( !__builtin_add_overflow( sMicro, (stlUInt64)( sBytes[i] - 1 ), &sMicro ),
                               RAMP_ERR_RANGE );
            }
            /* trailing zero digits dropped from the image */
            for( ; i <= sExponent + 1; i++ )
            {
                // Restores the place value of the missing digits: in the half-day case, four more
                // rounds turn 432 into 43200000000.
                STL_TRY_THROW( !__builtin_mul_overflow( sMicro, 100, &sMicro ), RAMP_ERR_RANGE );
            }
        }
    }

    *aResult = (stlTime)( (stlUInt64)aStlTime + sMicro );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;

    // Every failure leaves *aResult untouched, since it is assigned only just before the
    // successful returns.
    return STL_FAILURE;
}
