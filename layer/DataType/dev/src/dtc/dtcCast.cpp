/*
 * dtcCast.cpp: the steps the cast built-ins share: reading a native
 * source, handing a value to the target type's setters, the NUMBER
 * roundings and the character and binary copies.
 */
#include <cstring>
#include <dtc.h>

/* Room a setter may write: the target's largest value, within the result's buffer unless the setter grows it. */
static stlInt64 dtcRoom( dtlDataType aTarget, const dtlDataValue * aResult )
{
    // Long types get the full type maximum because their setter may enlarge the buffer. For any
    // other type the smaller of the two limits wins, so a 20-byte buffer holds a setter to 20
    // bytes even when the type allows more.
    if( ( aTarget == DTL_TYPE_LONGVARCHAR ) || ( aTarget == DTL_TYPE_LONGVARBINARY ) )
    {
        return dtlDataTypeMaxBufferSize[aTarget];
    }
    return STL_MIN( (stlInt64)dtlDataTypeMaxBufferSize[aTarget], (stlInt64)aResult->mBufferSize );
}

// Copies a value whose source and target images are identical. The length check comes before the
// copy, so a source of the wrong size fails with the result untouched. The result's buffer size is
// not checked, so the caller must supply at least aSize writable bytes.
stlStatus dtcCopyFixed( const dtlDataValue * aSource, stlInt64 aSize, dtlDataValue * aResult,
                        stlErrorStack * aErrorStack )
{
    STL_TRY( dtdCheckImageLength( aSource, aSize, aErrorStack ) == STL_SUCCESS );
    std::memcpy( aResult->mValue, aSource->mValue, (size_t)aSize );
    aResult->mLength = aSize;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Copies into a local variable instead of casting the value pointer, so the source bytes need no
// particular alignment. aImage must have room for aSize bytes, and it stays unwritten when the
// length check fails.
stlStatus dtcReadImage( const dtlDataValue * aSource, stlInt64 aSize, void * aImage, stlErrorStack * aErrorStack )
{
    STL_TRY( dtdCheckImageLength( aSource, aSize, aErrorStack ) == STL_SUCCESS );
    std::memcpy( aImage, aSource->mValue, (size_t)aSize );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Has no status to return, because it checks nothing: the caller vouches for aSize bytes of room
// in the result. Callers use it as the last step, once nothing can fail any more.
void dtcWriteImage( const void * aImage, stlInt64 aSize, dtlDataValue * aResult )
{
    std::memcpy( aResult->mValue, aImage, (size_t)aSize );
    aResult->mLength = aSize;
}

// The offset from the session callback is negated here, in one place. dtcWriteZoned both converts
// with this value and stores it in the image, so a change of sign would alter the two together.
stlInt32 dtcSessionZone( dtlFuncVector * aVectorFunc, void * aVectorArg )
{
    return -aVectorFunc->mGetGMTOffsetFunc( aVectorArg );
}

// Widens a native integer to 64 bits with its sign kept, so that later steps handle a single
// integer type. The source type picks the width to check and to read.
stlStatus dtcReadInteger( const dtlDataValue * aSource, stlInt64 * aInteger, stlErrorStack * aErrorStack )
{
    stlInt16 sSmall;
    stlInt32 sInteger;

    switch( aSource->mType )
    {
        case DTL_TYPE_NATIVE_SMALLINT:
            STL_TRY( dtdCheckImageLength( aSource, DTL_NATIVE_SMALLINT_SIZE, aErrorStack ) == STL_SUCCESS );
            std::memcpy( &sSmall, aSource->mValue, sizeof( sSmall ) );
            *aInteger = sSmall;
            break;
        case DTL_TYPE_NATIVE_INTEGER:
            STL_TRY( dtdCheckImageLength( aSource, DTL_NATIVE_INTEGER_SIZE, aErrorStack ) == STL_SUCCESS );
            std::memcpy( &sInteger, aSource->mValue, sizeof( sInteger ) );
            *aInteger = sInteger;
            break;
        // Any type other than SMALLINT and INTEGER is read as a BIGINT image. The caller must
        // therefore pass native integers only, since another type would be interpreted as 64-bit
        // integer bytes.
        default:
            STL_TRY( dtdCheckImageLength( aSource, DTL_NATIVE_BIGINT_SIZE, aErrorStack ) == STL_SUCCESS );
            std::memcpy( aInteger, aSource->mValue, sizeof( *aInteger ) );
            break;
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Widens a REAL to double, which is exact, so dtcRealCast and dtcFloatingToText can work with one
// type. Any source type other than REAL is read as a DOUBLE image.
stlStatus dtcReadReal( const dtlDataValue * aSource, stlFloat64 * aReal, stlErrorStack * aErrorStack )
{
    stlFloat32 sReal;

    if( aSource->mType == DTL_TYPE_NATIVE_REAL )
    {
        STL_TRY( dtdCheckImageLength( aSource, DTL_NATIVE_REAL_SIZE, aErrorStack ) == STL_SUCCESS );
        std::memcpy( &sReal, aSource->mValue, sizeof( sReal ) );
        *aReal = sReal;
    }
    else
    {
        STL_TRY( dtdCheckImageLength( aSource, DTL_NATIVE_DOUBLE_SIZE, aErrorStack ) == STL_SUCCESS );
        std::memcpy( aReal, aSource->mValue, sizeof( *aReal ) );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtcSetFromInteger( dtlDataType aTarget, stlInt64 aInteger, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    // FLOAT and NUMBER bypass the setter table and go through dtcIntegerToNumeric, which rounds
    // from the integer's own digits. The other targets are looked up by type number, so aTarget
    // must be a valid index into that table.
    if( ( aTarget == DTL_TYPE_FLOAT ) || ( aTarget == DTL_TYPE_NUMBER ) )
    {
        return dtcIntegerToNumeric( aTarget, aInteger, aAttr, aResult, aErrorStack );
    }
    return dtdSetValueFromIntegerFuncList[aTarget]( aInteger, aAttr->mPrecision, aAttr->mScale,
                                                    aAttr->mStringLengthUnit, aAttr->mIntervalIndicator,
                                                    dtcRoom( aTarget, aResult ), aResult, &sWithInfo,
                                                    aVectorFunc, aVectorArg, aErrorStack );
}

// Unlike dtcSetFromInteger, this has no separate route for FLOAT and NUMBER: the table entry for
// the target type does the whole conversion. The target's precision, scale, length unit and
// interval indicator are passed on unchanged.
stlStatus dtcSetFromReal( dtlDataType aTarget, stlFloat64 aReal, const dtlDataTypeAttr * aAttr,
                          dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                          stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    return dtdSetValueFromRealFuncList[aTarget]( aReal, aAttr->mPrecision, aAttr->mScale,
                                                 aAttr->mStringLengthUnit, aAttr->mIntervalIndicator,
                                                 dtcRoom( aTarget, aResult ), aResult, &sWithInfo,
                                                 aVectorFunc, aVectorArg, aErrorStack );
}

// The last step for every cast here that works through text. The text is passed with an explicit
// length and no terminator is added, so aTextLength must be exact. The setter takes two pairs of
// function vector and argument, and both receive the same pair.
stlStatus dtcSetFromText( dtlDataType aTarget, const stlChar * aText, stlInt64 aTextLength,
                          const dtlDataTypeAttr * aAttr, dtlDataValue * aResult, dtlFuncVector * aVectorFunc,
                          void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    return dtdSetValueFromStringFuncList[aTarget]( aText, aTextLength, aAttr->mPrecision, aAttr->mScale,
                                                   aAttr->mStringLengthUnit, aAttr->mIntervalIndicator,
                                                   dtcRoom( aTarget, aResult ), aResult, &sWithInfo,
                                                   aVectorFunc, aVectorArg, aVectorFunc, aVectorArg,
                                                   aErrorStack );
}

/* Room for the longest text a source renders before the text setter (datetimes: 560 characters). */
#define DTC_TEXT_BUFFER_SIZE  600

// Converts in two steps: the source type's to-string function renders into a local buffer, then
// the target's text setter parses or copies that text. aPrecision and aScale describe the source,
// while aAttr describes the target.
stlStatus dtcValueToText( dtlDataValue * aSource, stlInt64 aPrecision, stlInt64 aScale, stlInt64 aTextSize,
                          dtlDataType aTarget, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                          dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlChar  sText[DTC_TEXT_BUFFER_SIZE];
    stlInt64 sLength = 0;

    // aTextSize is the limit handed to the rendering function, so it must not exceed the local
    // array. A caller that needs longer text has to raise DTC_TEXT_BUFFER_SIZE as well.
    STL_DASSERT( aTextSize <= DTC_TEXT_BUFFER_SIZE );
    STL_TRY( dtdToStringFuncList[aSource->mType]( aSource, aPrecision, aScale, aTextSize, sText, &sLength,
                                                  aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    return dtcSetFromText( aTarget, sText, sLength, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Read then set: the width of the source no longer matters once dtcReadInteger has widened it, so
// range checks against the target belong to the setter.
stlStatus dtcIntegerCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                          dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                          stlErrorStack * aErrorStack )
{
    stlInt64 sInteger = 0;

    STL_TRY( dtcReadInteger( aSource, &sInteger, aErrorStack ) == STL_SUCCESS );
    return dtcSetFromInteger( aTarget, sInteger, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtcRealCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                       dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                       stlErrorStack * aErrorStack )
{
    stlFloat64 sReal = 0;

    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    return dtcSetFromReal( aTarget, sReal, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// The source bytes go to the setter in place, without a copy. The length is checked first because
// the setter relies on the pointer and length it is given.
stlStatus dtcTextCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                       dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                       stlErrorStack * aErrorStack )
{
    STL_TRY( dtdCheckValueLength( aSource, aErrorStack ) == STL_SUCCESS );
    return dtcSetFromText( aTarget, (const stlChar *)aSource->mValue, aSource->mLength, aAttr, aResult,
                           aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Exponent text of a REAL (at most 13 characters) or DOUBLE (at most 23),
 * fewer when the target is shorter, then the text setter.  VARCHAR takes
 * the truncating form, CHAR the non-truncating one, LONG VARCHAR the
 * non-truncating one for DOUBLE and the truncating one for REAL.
 */
stlStatus dtcFloatingToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack )
{
    // Sized for a DOUBLE, the longer of the two forms, so the same array also serves a REAL.
    stlChar    sText[DTD_DOUBLE_STRING_SIZE];
    stlBool    sIsReal = ( aSource->mType == DTL_TYPE_NATIVE_REAL ) ? STL_TRUE : STL_FALSE;
    stlInt64   sSize = sIsReal ? DTD_REAL_STRING_SIZE : DTD_DOUBLE_STRING_SIZE;
    stlInt64   sLength = 0;
    stlFloat64 sReal = 0;
    stlBool    sTruncated = STL_FALSE;
    stlBool    sWhole;

    STL_TRY( dtcReadReal( aSource, &sReal, aErrorStack ) == STL_SUCCESS );
    // A target shorter than the full text lowers the limit: VARCHAR(10) asks for at most 10
    // characters of a DOUBLE. A longer target, or a negative precision, leaves the type's full
    // size in place. LONG VARCHAR is left out, so its precision never shortens the text.
    if( ( aTarget != DTL_TYPE_LONGVARCHAR ) && ( aAttr->mPrecision >= 0 ) && ( aAttr->mPrecision < sSize ) )
    {
        sSize = aAttr->mPrecision;
    }
    sWhole = ( ( aTarget == DTL_TYPE_CHAR ) || ( ( aTarget == DTL_TYPE_LONGVARCHAR ) && !sIsReal ) ) ?
        STL_TRUE : STL_FALSE;
    if( sIsReal )
    {
        // The cast back to float loses nothing, because dtcReadReal widened this value from a
        // float. Formatting it as a REAL keeps the digits to those of the narrower type.
        STL_TRY( ( sWhole ? dtdRealToNonTruncateExponentString( (stlFloat32)sReal, sSize, sText, &sLength, aVectorFunc,
                                                                aVectorArg, aErrorStack )
                          : dtdRealToExponentString( (stlFloat32)sReal, sSize, sText, &sLength, aVectorFunc,
                                                     aVectorArg, &sTruncated, aErrorStack ) ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( ( sWhole ? dtdDoubleToNonTruncateExponentString( sReal, sSize, sText, &sLength, aVectorFunc,
                                                                  aVectorArg, aErrorStack )
                          : dtdDoubleToExponentString( sReal, sSize, sText, &sLength, aVectorFunc, aVectorArg,
                                                       &sTruncated, aErrorStack ) ) == STL_SUCCESS );
    }
    return dtcSetFromText( aTarget, sText, sLength, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* An interval's single-field count through the target's set-from-integer function. */
stlStatus dtcIntervalCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                           dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                           stlErrorStack * aErrorStack )
{
    stlInt64 sInteger = 0;

    // The count comes from the interval's own indicator: 30 months held as a YEAR interval give 2,
    // held as a MONTH interval 30. Fitting that count to the target is then the same work as for a
    // native integer.
    STL_TRY( dtcIntervalToInteger( aSource, &sInteger, aErrorStack ) == STL_SUCCESS );
    return dtcSetFromInteger( aTarget, sInteger, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/* A local time of day (any day) rounded to the target's precision as a TIME. */
stlStatus dtcWriteTimeOfDay( stlInt64 aLocal, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                             stlErrorStack * aErrorStack )
{
    dtlTimeType sTime = aLocal % DTL_USECS_PER_DAY;

    // The remainder takes the sign of aLocal, so a moment before day zero comes out negative.
    // Adding one day moves it into range: -1 becomes the last microsecond before midnight.
    if( sTime < 0 )
    {
        sTime += DTL_USECS_PER_DAY;
    }
    // Precision is applied after the reduction to a single day, so dtdAdjustTime receives a value
    // from 0 up to one microsecond short of a full day.
    STL_TRY( dtdAdjustTime( &sTime, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
    dtcWriteImage( &sTime, DTL_TIME_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A TIME or TIMESTAMP rounded to the target's precision and zoned in the session's zone. */
stlStatus dtcWriteZoned( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                         dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlInt64 sLocal;
    stlInt64 sUtc;
    // The zone is fetched once, so the offset used for the conversion and the one stored in the
    // image cannot differ.
    stlInt32 sZone = dtcSessionZone( aVectorFunc, aVectorArg );
    stlUInt8 sImage[DTL_TIMESTAMPTZ_SIZE];

    // Both source types are read with the TIME size into one 64-bit integer. This depends on TIME
    // and TIMESTAMP images having the same size as sLocal.
    STL_TRY( dtcReadImage( aSource, DTL_TIME_SIZE, &sLocal, aErrorStack ) == STL_SUCCESS );
    if( aSource->mType == DTL_TYPE_TIME )
    {
        // Rounding happens on the local value, before the shift to UTC, so the precision applies
        // to the time the user sees.
        STL_TRY( dtdAdjustTime( &sLocal, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
        dtdTime2Utc( sLocal, sZone, &sUtc );
    }
    else
    {
        STL_TRY( dtdAdjustTimestamp( &sLocal, (stlInt32)aAttr->mPrecision, aErrorStack ) == STL_SUCCESS );
        dtdTimestamp2Utc( sLocal, sZone, &sUtc );
    }
    /* both zoned images are the UTC value then the zone */
    std::memcpy( sImage, &sUtc, sizeof( sUtc ) );
    // The zone follows directly after the UTC value. Copying the two parts separately keeps struct
    // padding out of the image; together they must fill DTL_TIMESTAMPTZ_SIZE, since that many
    // bytes are written for either target.
    std::memcpy( sImage + sizeof( sUtc ), &sZone, sizeof( sZone ) );
    dtcWriteImage( sImage, DTL_TIMESTAMPTZ_SIZE, aResult );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * NUMBER targets
 */
stlStatus dtcNumericTarget( dtlDataType aTarget, const dtlDataTypeAttr * aAttr, stlInt64 * aPrecision,
                            stlInt64 * aScale, stlErrorStack * aErrorStack )
{
    *aScale = ( aTarget == DTL_TYPE_FLOAT ) ? DTL_NOT_APPLICABLE : aAttr->mScale;
    // FLOAT has a precision but no scale. The DTL_NOT_APPLICABLE passed back for it also steers
    // dtcNumericToNumeric, which then counts significant digits and skips the check on integer
    // digits.
    return dtdNumericDecimalPrecision( aTarget, aAttr->mPrecision, *aScale, aPrecision, aErrorStack );
}

/* The integer's exact digits rounded to the target: the range test is on the rounded value, never on a double. */
stlStatus dtcIntegerToNumeric( dtlDataType aTarget, stlInt64 aInteger, const dtlDataTypeAttr * aAttr,
                               dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    stlInt64 sPrecision;
    stlInt64 sScale;

    STL_TRY( dtcNumericTarget( aTarget, aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );
    return dtdToNumericFromInt64( aInteger, sPrecision, sScale, aResult, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Returns failure without exception, so it can stand behind an || in a STL_TRY condition: when the
// test on the left fails, the error is pushed and the whole condition becomes false.
static stlStatus dtcPushOutOfRange( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, NULL, aErrorStack );
    return STL_FAILURE;
}

// Rounds a NUMBER half away from zero to an integer within aMin and aMax. It starts from the
// truncated integer and then looks at one further digit of the image. *aInteger is written only on
// success.
stlStatus dtcNumericToInteger( const dtlDataValue * aSource, stlInt64 aMin, stlInt64 aMax, stlInt64 * aInteger,
                               stlErrorStack * aErrorStack )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aSource->mValue;
    stlInt64         sValue = 0;
    stlBool          sDropped = STL_FALSE;
    stlInt64         sIndex;

    STL_TRY( dtlNumericToInt64( aSource, &sValue, &sDropped, aErrorStack ) == STL_SUCCESS );
    if( sDropped == STL_TRUE )
    {
        /* the base-100 digit just below the units decides: 50 or more rounds away from zero */
        sIndex = (stlInt64)dtlNumericExponent( sImage[0] ) + 2;
        // Byte 0 holds sign and exponent, and the base-100 digits follow. 123.50 has exponent 1
        // and digits 1, 23, 50, so index 3 holds 50 and the result is 124. An index below 1 means
        // the value starts lower still, as with 0.005, and an index past the end means a zero
        // digit; neither rounds.
        if( ( sIndex >= 1 ) && ( sIndex < aSource->mLength ) && ( dtlNumericDigit( sImage[0], sImage[sIndex] ) >= 50 ) )
        {
            if( DTL_NUMERIC_IS_POSITIVE( sImage[0] ) )
            {
                // Tested before the increment, because overflowing a signed integer is undefined.
                // The caller's range test further down would come too late to catch it.
                STL_TRY( sValue != STL_INT64_MAX || dtcPushOutOfRange( aErrorStack ) == STL_SUCCESS );
                sValue++;
            }
            else
            {
                STL_TRY( sValue != STL_INT64_MIN || dtcPushOutOfRange( aErrorStack ) == STL_SUCCESS );
                sValue--;
            }
        }
    }
    // The limits apply to the rounded value. With aMax 32767, 32767.4 passes as 32767, while
    // 32767.5 becomes 32768 and is rejected.
    STL_TRY( ( ( sValue >= aMin ) && ( sValue <= aMax ) ) || dtcPushOutOfRange( aErrorStack ) == STL_SUCCESS );
    *aInteger = sValue;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Zero is a single marker byte with no digits after it. Values that round away to nothing must
// also end up in this form, so zero has one representation.
static void dtcSetNumericZero( dtlDataValue * aResult )
{
    ( (stlUInt8 *)aResult->mValue )[0] = DTL_NUMERIC_ZERO_BYTE;
    aResult->mLength = 1;
}

/*
 * NUMBER to NUMBER(P,S) or FLOAT(P): rounded half away from zero at the
 * working scale, and the integer digits checked on the rounded value, so
 * that 999.95 never becomes 1000.0 in NUMBER(4,1).
 */
stlStatus dtcNumericToNumeric( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                               dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    dtdNumericDecimalText sText;
    // Each base-100 digit gives two decimal digits, hence the factor of two, with one element to
    // spare.
    stlUInt8              sDigits[2 * DTL_NUMERIC_MAX_DIGIT_COUNT + 1];
    stlInt64              sPrecision;
    stlInt64              sScale;
    stlInt64              sPointPos;
    stlInt64              sKeep;
    stlInt32              sCount;
    stlInt32              i;

    STL_TRY( dtdCheckNumericImage( aSource, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtcNumericTarget( aTarget, aAttr, &sPrecision, &sScale, aErrorStack ) == STL_SUCCESS );

    // Zero leaves early because it has no leading digit for the position arithmetic below. It fits
    // any precision and scale.
    if( dtlNumericIsZero( aSource ) )
    {
        dtcSetNumericZero( aResult );
        return STL_SUCCESS;
    }

    dtdNumericToDecimalText( (const stlUInt8 *)aSource->mValue, aSource->mLength, &sText );
    sCount = sText.mDigitCount;
    for( i = 0; i < sCount; i++ )
    {
        sDigits[i] = (stlUInt8)( sText.mDigits[i] - '0' );
    }
    sPointPos = (stlInt64)sText.mExponent + 1;     /* integer digits: 0.d1d2... x 10^sPointPos */
    // The number of leading digits that survive. For 12.34 in NUMBER(4,1), the digits are 1234 and
    // sPointPos is 2, so 3 digits stay and the result is 12.3. A negative scale reduces the count:
    // 1234 at scale -2 keeps 2 digits. FLOAT keeps sPrecision digits wherever the point lies.
    sKeep = ( sScale == DTL_NOT_APPLICABLE ) ? sPrecision : ( sPointPos + sScale );

    // The first digit lies more than one place below the last kept position, so the value cannot
    // round up: 0.004 at scale 1 gives -1. A count of exactly 0 must go on, because 0.06 at scale
    // 1 still rounds to 0.1.
    if( sKeep < 0 )
    {
        dtcSetNumericZero( aResult );
        return STL_SUCCESS;
    }
    if( sKeep < sCount )
    {
        if( sDigits[sKeep] >= 5 )
        {
            // The carry runs left through the nines. 12.96 at scale 1 keeps 129, which becomes
            // 130. When sKeep is 0 the loop does not run and i is already -1, so the branch below
            // creates the single digit 1.
            for( i = (stlInt32)sKeep - 1; ( i >= 0 ) && ( sDigits[i] == 9 ); i-- )
            {
                sDigits[i] = 0;
            }
            if( i < 0 )
            {
                /* the carry passed the first kept digit: one more integer digit */
                sDigits[0] = 1;
                // The digits after the leading 1 are zeros, so one digit is enough. 999.95 in
                // NUMBER(4,1) becomes digit 1 with sPointPos raised from 3 to 4, which the range
                // test below rejects because only 3 integer digits are allowed.
                sKeep = 1;
                sPointPos++;
            }
            else
            {
                sDigits[i]++;
            }
        }
        sCount = (stlInt32)sKeep;
        // Trailing zeros left by the carry or by the cut are removed, so 130 is packed as 13 with
        // the same sPointPos. Nothing remains when sKeep was 0 and the first digit was below 5.
        while( ( sCount > 0 ) && ( sDigits[sCount - 1] == 0 ) )
        {
            sCount--;
        }
        if( sCount == 0 )
        {
            dtcSetNumericZero( aResult );
            return STL_SUCCESS;
        }
    }

    // sPrecision - sScale is the number of integer digits allowed, and it may be negative.
    // NUMBER(2,4) allows -2: 0.0099 has sPointPos -2 and fits, while 0.01 has -1 and is out of
    // range. This must follow the rounding, since a carry can raise sPointPos.
    if( ( sScale != DTL_NOT_APPLICABLE ) && ( sPointPos > sPrecision - sScale ) )
    {
        return dtcPushOutOfRange( aErrorStack );
    }
    return dtdPackNumericDigits( sText.mIsNegative, sDigits, sCount, sPointPos, (stlUInt8 *)aResult->mValue,
                                 &aResult->mLength, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

static stlStatus dtcPushIntervalError( stlInt32 aCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aCode, NULL, aErrorStack );
    return STL_FAILURE;
}

#define DTC_USEC_PER_SECOND  ( (stlInt64)1000000 )
#define DTC_USEC_PER_DAY     ( (stlInt64)86400000000 )

/* A number of seconds below 10^6 as microseconds, rounded half up on the seventh fractional digit. */
static stlInt64 dtcSecondsToMicroseconds( const dtdNumericDecimalText * aText )
{
    // Builds the magnitude only; the caller applies the sign. Below 10^6 seconds the result stays
    // near 10^12, far within 64 bits.
    stlInt64 sMicro = 0;
    stlInt32 sPower;
    stlInt32 i;

    for( i = 0; i < aText->mDigitCount; i++ )
    {
        sPower = aText->mExponent - i + 6;   /* the digit's place counted in microseconds */
        // The digit lies below one microsecond. Only the tenth of a microsecond can round up:
        // 0.0000005 gives 1, but 0.00000005 gives 0. The digits after it cannot change the
        // outcome, so the loop ends here.
        if( sPower < 0 )
        {
            return ( ( sPower == -1 ) && ( aText->mDigits[i] >= '5' ) ) ? sMicro + 1 : sMicro;
        }
        sMicro = sMicro * 10 + ( aText->mDigits[i] - '0' );
    }
    // Fills in the places the digits did not reach. 1.5 leaves the loop as 15 with its last digit
    // at place 5, so five multiplications give 1500000.
    for( sPower = aText->mExponent - aText->mDigitCount + 7; sPower > 0; sPower-- )
    {
        sMicro *= 10;
    }
    return sMicro;
}

stlStatus dtcNumericToInterval( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                stlErrorStack * aErrorStack )
{
    const stlUInt8             * sImage = (const stlUInt8 *)aSource->mValue;
    dtdNumericDecimalText        sText;
    dtlIntervalDayToSecondType   sInterval;
    stlInt64                     sInteger = 0;
    stlInt64                     sMicro;
    stlBool                      sDropped = STL_FALSE;

    STL_TRY( dtdCheckNumericImage( aSource, aErrorStack ) == STL_SUCCESS );
    // An exponent above 2 in base 100 means a magnitude of 10^6 or more. Rejecting it here, for
    // every interval target, also gives dtcSecondsToMicroseconds the bound it needs.
    if( ( dtlNumericIsZero( aSource ) == STL_FALSE ) && ( dtlNumericExponent( sImage[0] ) > 2 ) )
    {
        return dtcPushIntervalError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }

    // A pure SECOND interval can hold a fraction, so it is built here from the decimal digits.
    // Other intervals take the integer route below.
    if( ( aTarget == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) &&
        ( aAttr->mIntervalIndicator == DTL_INTERVAL_INDICATOR_SECOND ) )
    {
        sMicro = 0;
        // Set by hand because zero skips the conversion that would otherwise fill in sText, and
        // the sign is read further down.
        sText.mIsNegative = STL_FALSE;
        if( dtlNumericIsZero( aSource ) == STL_FALSE )
        {
            dtdNumericToDecimalText( sImage, aSource->mLength, &sText );
            sMicro = dtcSecondsToMicroseconds( &sText );
        }
        // The magnitude is split first: 90000.5 seconds are 90000500000 microseconds, giving 1 day
        // and 3600500000. The sign is then applied to both parts, so they never disagree.
        sInterval.mDay = (stlInt32)( sMicro / DTC_USEC_PER_DAY );
        sInterval.mTime = sMicro % DTC_USEC_PER_DAY;
        if( sText.mIsNegative )
        {
            sInterval.mDay = -sInterval.mDay;
            sInterval.mTime = -sInterval.mTime;
        }
        sInterval.mIndicator = aAttr->mIntervalIndicator;
        // Fits the interval to the target's precision and scale before anything is copied, so a
        // failure leaves the result untouched.
        STL_TRY( dtdAdjustIntervalDayToSecond( &sInterval, aAttr->mIntervalIndicator, aAttr->mPrecision,
                                               aAttr->mScale, aErrorStack ) == STL_SUCCESS );
        std::memcpy( aResult->mValue, &sInterval, sizeof( sInterval ) );
        aResult->mLength = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
        return STL_SUCCESS;
    }

    STL_TRY( dtlNumericToInt64( aSource, &sInteger, &sDropped, aErrorStack ) == STL_SUCCESS );
    // A fraction is refused, not rounded: 1.5 cannot become an INTERVAL MINUTE.
    if( sDropped == STL_TRUE )
    {
        return dtcPushIntervalError( DTL_ERRCODE_INVALID_INTERVAL_LITERAL, aErrorStack );
    }
    return dtcSetFromInteger( aTarget, sInteger, aAttr, aResult, aVectorFunc, aVectorArg, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Character and binary copies
 */
stlStatus dtcPushNotApplicable( dtlDataType aSource, dtlDataType aTarget, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                  dtlDataTypeName[aSource], dtlDataTypeName[aTarget] );
    return STL_FAILURE;
}

static stlStatus dtcPushLength( stlInt32 aCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* A long varying result grown (when the session can) to hold aLength bytes. */
static stlStatus dtcCopyLongVarying( const dtlDataValue * aSource, stlInt32 aTooLongCode, dtlDataValue * aResult,
                                     dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack )
{
    stlInt64 sRoom = 0;

    // An oversized source is rejected before any attempt to grow the buffer. The error code comes
    // from the caller, so character and binary copies each report their own.
    if( aSource->mLength > DTL_LONGVARYING_MAX_PRECISION )
    {
        return dtcPushLength( aTooLongCode, aErrorStack );
    }
    STL_TRY( dtdGrowLongVarying( aResult, aSource->mLength, DTL_LONGVARYING_MAX_PRECISION, &sRoom, aVectorFunc,
                                 aVectorArg, aErrorStack ) == STL_SUCCESS );
    // Growing can succeed and still leave less room than needed, for example when the buffer
    // cannot be enlarged, so the room reported is compared again before the copy.
    if( sRoom < aSource->mLength )
    {
        return dtcPushLength( aTooLongCode, aErrorStack );
    }
    stlMemmove( aResult->mValue, aSource->mValue, (stlSize)aSource->mLength );
    aResult->mLength = aSource->mLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtcCharToChar( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                         dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                         stlErrorStack * aErrorStack )
{
    stlInt64 sCount = aSource->mLength;
    stlInt64 sBlanks = 0;

    STL_TRY( dtdCheckValueLength( aSource, aErrorStack ) == STL_SUCCESS );
    if( aTarget == DTL_TYPE_LONGVARCHAR )
    {
        return dtcCopyLongVarying( aSource, DTL_ERRCODE_STRING_LENGTH_GREATER, aResult, aVectorFunc, aVectorArg,
                                   aErrorStack );
    }

    // sCount starts as the byte length and is replaced by a character count when the target is
    // measured in characters. From here on it is in the same unit as mPrecision, while mLength
    // remains in bytes.
    if( aAttr->mStringLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS )
    {
        STL_TRY( dtdGetPrecisionForDestStringUnitLength( aTarget, (const stlChar *)aSource->mValue,
                                                         aSource->mLength, DTL_STRING_LENGTH_UNIT_CHARACTERS,
                                                         &sCount, aVectorFunc, aVectorArg,
                                                         aErrorStack ) == STL_SUCCESS );
    }
    // Too long a source is an error; nothing is cut off, not even trailing blanks. Passing this
    // test also keeps sBlanks from being negative.
    if( sCount > aAttr->mPrecision )
    {
        return dtcPushLength( dtdLengthErrorCode( aAttr->mStringLengthUnit ), aErrorStack );
    }
    if( aTarget == DTL_TYPE_CHAR )
    {
        sBlanks = aAttr->mPrecision - sCount;
    }
    // The buffer is measured in bytes, whatever the length unit. Three characters in 9 bytes, cast
    // to a CHAR of 5 characters, need 2 one-byte blanks and so 11 bytes.
    if( aSource->mLength + sBlanks > aResult->mBufferSize )
    {
        return dtcPushLength( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }
    stlMemmove( aResult->mValue, aSource->mValue, (stlSize)aSource->mLength );
    std::memset( (stlChar *)aResult->mValue + aSource->mLength, ' ', (size_t)sBlanks );
    aResult->mLength = aSource->mLength + sBlanks;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtcBinaryToBinary( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack )
{
    // The message follows the source type: only a BINARY source reports the binary code, and every
    // length failure below uses the same choice.
    stlInt32 sCode = ( aSource->mType == DTL_TYPE_BINARY ) ? DTL_ERRCODE_BINARY_LENGTH_GREATER :
                                                             DTL_ERRCODE_STRING_LENGTH_GREATER;
    stlInt64 sLength;

    STL_TRY( dtdCheckValueLength( aSource, aErrorStack ) == STL_SUCCESS );
    if( aTarget == DTL_TYPE_LONGVARBINARY )
    {
        return dtcCopyLongVarying( aSource, sCode, aResult, aVectorFunc, aVectorArg, aErrorStack );
    }
    if( aSource->mLength > aAttr->mPrecision )
    {
        return dtcPushLength( sCode, aErrorStack );
    }
    // BINARY is filled to its full precision with zero bytes, so 2 bytes cast to BINARY(4) end in
    // two zeros. Other targets keep the source length, and the fill below then writes nothing.
    sLength = ( aTarget == DTL_TYPE_BINARY ) ? aAttr->mPrecision : aSource->mLength;
    if( sLength > aResult->mBufferSize )
    {
        return dtcPushLength( sCode, aErrorStack );
    }
    stlMemmove( aResult->mValue, aSource->mValue, (stlSize)aSource->mLength );
    std::memset( (stlChar *)aResult->mValue + aSource->mLength, 0, (size_t)( sLength - aSource->mLength ) );
    aResult->mLength = sLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Magnitude divided by a unit, rounded half away from zero, sign kept. */
static stlInt64 dtcRoundedQuotient( __int128 aValue, stlInt64 aUnit )
{
    __int128 sMagnitude = ( aValue < 0 ) ? -aValue : aValue;
    __int128 sQuotient = sMagnitude / aUnit;

    // Doubling the remainder avoids fractions: 2500000 over 1000000 leaves 500000, which doubled
    // reaches the unit, so 2 becomes 3. Working on the magnitude makes -2500000 give -3.
    if( ( sMagnitude % aUnit ) * 2 >= aUnit )
    {
        sQuotient++;
    }
    return (stlInt64)( ( aValue < 0 ) ? -sQuotient : sQuotient );
}

// Reads the count in the unit named by the interval's indicator. Combined intervals such as day to
// second match no case and yield the 0 set at the start, with success.
stlStatus dtcIntervalToInteger( const dtlDataValue * aSource, stlInt64 * aInteger, stlErrorStack * aErrorStack )
{
    dtlIntervalYearToMonthType sYearMonth;
    dtlIntervalDayToSecondType sDaySecond;
    __int128                   sTotal;

    *aInteger = 0;
    if( aSource->mType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
    {
        STL_TRY( dtdCheckImageLength( aSource, DTL_INTERVAL_YEAR_TO_MONTH_SIZE, aErrorStack ) == STL_SUCCESS );
        std::memcpy( &sYearMonth, aSource->mValue, sizeof( sYearMonth ) );
        // Years are whole groups of 12 months, cut toward zero: 30 months give 2 and -30 give -2.
        if( sYearMonth.mIndicator == DTL_INTERVAL_INDICATOR_YEAR )
        {
            *aInteger = sYearMonth.mMonth / 12;
        }
        else if( sYearMonth.mIndicator == DTL_INTERVAL_INDICATOR_MONTH )
        {
            *aInteger = sYearMonth.mMonth;
        }
        return STL_SUCCESS;
    }

    STL_TRY( dtdCheckImageLength( aSource, DTL_INTERVAL_DAY_TO_SECOND_SIZE, aErrorStack ) == STL_SUCCESS );
    std::memcpy( &sDaySecond, aSource->mValue, sizeof( sDaySecond ) );
    /* 128 bits: a value from outside may hold any day count */
    sTotal = (__int128)sDaySecond.mTime + (__int128)sDaySecond.mDay * DTC_USEC_PER_DAY;
    // A 32-bit day count can reach about 1.9 x 10^20 microseconds, beyond 64 bits, but every
    // quotient below fits again. 5400 seconds give 1 as an HOUR count and -5400 give -1, while
    // 59.5 seconds give 60 as a SECOND count.
    switch( sDaySecond.mIndicator )
    {
        case DTL_INTERVAL_INDICATOR_DAY:
            *aInteger = sDaySecond.mDay;
            break;
        /*
         * An hour or minute count drops what lies below its field, toward
         * zero and so alike for either sign, as a cast between intervals never
         * rounds a lower field up into its own.  Only a second count rounds:
         * its fraction is part of the field.
         */
        case DTL_INTERVAL_INDICATOR_HOUR:
            *aInteger = (stlInt64)( sTotal / ( 3600 * DTC_USEC_PER_SECOND ) );
            break;
        case DTL_INTERVAL_INDICATOR_MINUTE:
            *aInteger = (stlInt64)( sTotal / ( 60 * DTC_USEC_PER_SECOND ) );
            break;
        case DTL_INTERVAL_INDICATOR_SECOND:
            *aInteger = dtcRoundedQuotient( sTotal, DTC_USEC_PER_SECOND );
            break;
        default:
            break;
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
