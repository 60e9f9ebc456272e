/*
 * dtcFromNumeric.cpp: casts from FLOAT and NUMBER (one image, so one set
 * of built-ins).
 */
#include <cstring>
#include <limits>
#include <dtc.h>

// Converts a NUMERIC value to native numbers, text, intervals or another NUMERIC. Integer targets
// share one template that range-checks and then narrows, floating targets share one that takes the
// conversion function as a template argument, and text is rendered directly into the result
// buffer. Intervals and NUMERIC targets go to shared helpers. The native templates set both the
// bytes and mLength of the result, and they do so only once the conversion has succeeded.
template <typename T>
static stlStatus dtcNumericToNative( const dtlDataValue * aSource, dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    stlInt64 sInteger = 0;
    T        sValue;

    // The limits of T are passed as the allowed range, so the narrowing below cannot change the
    // value. For a 16-bit T they are -32768 and 32767.
    STL_TRY( dtcNumericToInteger( aSource, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &sInteger,
                                  aErrorStack ) == STL_SUCCESS );
    sValue = (T)sInteger;
    // Copying bytes puts no alignment demand on the result buffer, which a store through a T
    // pointer would.
    std::memcpy( aResult->mValue, &sValue, sizeof( sValue ) );
    aResult->mLength = sizeof( sValue );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* NUMBER to REAL or DOUBLE through the layer's own conversion of that width. */
template <typename T, stlStatus ( *TO_FLOAT )( const dtlDataValue *, T *, stlErrorStack * )>
static stlStatus dtcNumericToFloating( const dtlDataValue * aSource, dtlDataValue * aResult,
                                       stlErrorStack * aErrorStack )
{
    T sValue = 0;

    STL_TRY( TO_FLOAT( aSource, &sValue, aErrorStack ) == STL_SUCCESS );
    std::memcpy( aResult->mValue, &sValue, sizeof( sValue ) );
    aResult->mLength = sizeof( sValue );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The text straight into the result, at most P characters (and never beyond its buffer); CHAR pads to P. */
static stlStatus dtcNumericToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                   dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    // The smaller of the precision and the buffer size wins, and a negative outcome becomes 0.
    // Precision 10 with a 6-byte buffer gives 6.
    stlInt64 sSize = STL_MAX( STL_MIN( aAttr->mPrecision, (stlInt64)aResult->mBufferSize ), 0 );
    stlInt64 sLength = 0;

    if( aTarget != DTL_TYPE_CHAR )
    {
        STL_TRY( dtdCastNumericToString( aSource, sSize, (stlChar *)aResult->mValue, &sLength,
                                         aErrorStack ) == STL_SUCCESS );
        aResult->mLength = sLength;
        return STL_SUCCESS;
    }

    STL_TRY( dtdCastNumericToNonTruncateString( aSource, sSize, (stlChar *)aResult->mValue, &sLength,
                                                aErrorStack ) == STL_SUCCESS );
    // Relies on sLength being no greater than sSize, since a negative difference would turn into a
    // huge size_t. The number 123 in CHAR(5) gets two blanks and a length of 5.
    std::memset( (stlChar *)aResult->mValue + sLength, ' ', (size_t)( sSize - sLength ) );
    aResult->mLength = sSize;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The casts to REAL and DOUBLE wrap their call in an extra pair of parentheses, because the
// preprocessor would otherwise split the macro argument at the comma between the template
// arguments.
DTC_DEFINE_CAST( NumericToSmallInt,
                 dtcNumericToNative<stlInt16>( sSource, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToInteger,
                 dtcNumericToNative<stlInt32>( sSource, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToBigInt,
                 dtcNumericToNative<stlInt64>( sSource, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToReal,
                 ( dtcNumericToFloating<stlFloat32, dtdToFloat32FromNumeric>( sSource, aResult, aErrorStack ) ) )
DTC_DEFINE_CAST( NumericToDouble,
                 ( dtcNumericToFloating<stlFloat64, dtdToFloat64FromNumeric>( sSource, aResult, aErrorStack ) ) )
DTC_DEFINE_CAST( NumericToNumeric,
                 dtcNumericToNumeric( dtcNumericType( aResult ), sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToChar,
                 dtcNumericToText( DTL_TYPE_CHAR, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToVarchar,
                 dtcNumericToText( DTL_TYPE_VARCHAR, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToLongvarchar,
                 dtcNumericToText( DTL_TYPE_LONGVARCHAR, sSource, sAttr, aResult, aErrorStack ) )
DTC_DEFINE_CAST( NumericToIntervalYearToMonth,
                 dtcNumericToInterval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( NumericToIntervalDayToSecond,
                 dtcNumericToInterval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
