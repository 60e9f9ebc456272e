/*
 * dtmNumericCompare.cpp: NUMERIC images against native numbers without
 * converting either side: byte 0 decides most comparisons, the rest take
 * a few leading digits in 64-bit integer arithmetic.
 */
#include <cmath>
#include <dtm.h>

/*
 * REAL and DOUBLE: the parameters of the reduction of x to P significant
 * digits, and of the NUMERIC digits compared through one integer.
 */
typedef struct dtmBinaryFloatParam
{
    stlInt32 mSignificant;     /* P */
    stlInt32 mNumericDigits;   /* K, base-100 digits */
    stlInt32 mScaleBase;       /* scale exponent = base - 2E */
} dtmBinaryFloatParam;

static const dtmBinaryFloatParam dtmDoubleParam = { 15, 8, 14 };
static const dtmBinaryFloatParam dtmRealParam = { 6, 4, 6 };

/* The order of V against x (-1, 0 or 1); aLog10 is floor(log10 |x|) computed in x's own precision. */
static stlInt32 dtmCompareNumericToBinaryFloat( const stlUInt8             * aNumeric,
                                                stlInt64                     aLength,
                                                stlFloat64                   aValue,
                                                stlInt32                     aLog10,
                                                const dtmBinaryFloatParam  * aParam )
{
    stlUInt8  sByte0 = aNumeric[0];
    stlBool   sIsPositive = DTL_NUMERIC_IS_POSITIVE( sByte0 );
    stlInt32  sExponent;
    stlInt32  sDigits;
    stlInt32  sTaken;
    stlUInt64 sScaled;
    stlUInt64 sRounded;
    stlUInt64 sNative;
    stlUInt64 sNumeric = 0;
    stlInt32  sOrder;
    stlInt32  i;

    if( dtmIsZeroImage( aLength ) == STL_TRUE )
    {
        return ( aValue > 0.0 ) ? -1 : ( ( aValue < 0.0 ) ? 1 : 0 );
    }
    if( ( sIsPositive == STL_FALSE ) && ( aValue >= 0.0 ) )
    {
        return -1;
    }
    if( ( sIsPositive == STL_TRUE ) && ( aValue <= 0.0 ) )
    {
        return 1;
    }

    sExponent = dtlNumericExponent( sByte0 );
    if( aLog10 < 2 * sExponent )
    {
        sOrder = 1;                          /* |x| < |V| */
    }
    else if( aLog10 > 2 * sExponent + 1 )
    {
        sOrder = -1;
    }
    else
    {
        /* x to P significant digits at V's scale */
        sScaled = (stlUInt64)( std::fabs( aValue ) *
                               stlPredefined10PowValues[aParam->mSignificant - aLog10 - STL_POW10_MIN_EXPONENT] );
        sRounded = ( sScaled + 5 ) / 10;
        if( aParam->mSignificant == dtmDoubleParam.mSignificant )
        {
            sNative = ( aLog10 & 1 ) ? ( sRounded * 10 ) : sRounded;
        }
        else
        {
            sNative = ( aLog10 & 1 ) ? ( sRounded * 100 ) : ( sRounded * 10 );
        }

        sDigits = dtmDigitCount( aLength );
        sTaken = ( sDigits < aParam->mNumericDigits ) ? sDigits : aParam->mNumericDigits;
        for( i = 1; i <= sTaken; i++ )
        {
            sNumeric = sNumeric * 100 + (stlUInt64)dtlNumericDigit( sByte0, aNumeric[i] );
        }
        if( sDigits <= aParam->mNumericDigits )
        {
            sNumeric *= gPreDefinedPow[2 * ( aParam->mNumericDigits - sDigits )];
            sOrder = ( sNumeric < sNative ) ? -1 : ( ( sNumeric > sNative ) ? 1 : 0 );
        }
        else
        {
            /* the digits past K are above zero: never equal */
            sOrder = ( sNumeric >= sNative ) ? 1 : -1;
        }
    }
    return ( sIsPositive == STL_TRUE ) ? sOrder : -sOrder;
}

/*
 * Stored REAL and DOUBLE values are finite; one that is not still gets a
 * defined answer: an infinity orders by its sign and a NaN above every
 * NUMERIC, rather than reaching the integer conversions below.
 */
static inline stlBool dtmIsNotFinite( stlFloat64 aValue, stlInt32 * aOrder )
{
    if( std::isfinite( aValue ) )
    {
        return STL_FALSE;
    }
    *aOrder = ( std::isnan( aValue ) || ( aValue > 0.0 ) ) ? -1 : 1;
    return STL_TRUE;
}

/* The logarithm is taken in x's own precision (the float one for REAL). */
template <typename T>
static inline stlInt32 dtmCompareNumericTo( const stlUInt8            * aNumeric,
                                            stlInt64                    aLength,
                                            T                           aValue,
                                            const dtmBinaryFloatParam * aParam )
{
    stlInt32 sOrder;
    stlInt32 sLog10;

    if( dtmIsNotFinite( aValue, &sOrder ) == STL_TRUE )
    {
        return sOrder;
    }
    sLog10 = ( aValue == 0 ) ? 0 : (stlInt32)std::floor( std::log10( std::fabs( aValue ) ) );
    return dtmCompareNumericToBinaryFloat( aNumeric, aLength, aValue, sLog10, aParam );
}

static inline stlInt32 dtmCompareNumericToDouble( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble )
{
    return dtmCompareNumericTo<stlFloat64>( aNumeric, aLength, aDouble, &dtmDoubleParam );
}

static inline stlInt32 dtmCompareNumericToReal( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal )
{
    return dtmCompareNumericTo<stlFloat32>( aNumeric, aLength, aReal, &dtmRealParam );
}

stlBool dtlIsLessThanNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble )
{
    return ( dtmCompareNumericToDouble( aNumeric, aLength, aDouble ) < 0 ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsLessThanEqualNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble )
{
    return ( dtmCompareNumericToDouble( aNumeric, aLength, aDouble ) <= 0 ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsEqualNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble )
{
    return ( dtmCompareNumericToDouble( aNumeric, aLength, aDouble ) == 0 ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsLessThanNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal )
{
    return ( dtmCompareNumericToReal( aNumeric, aLength, aReal ) < 0 ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsLessThanEqualNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal )
{
    return ( dtmCompareNumericToReal( aNumeric, aLength, aReal ) <= 0 ) ? STL_TRUE : STL_FALSE;
}

stlBool dtlIsEqualNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal )
{
    return ( dtmCompareNumericToReal( aNumeric, aLength, aReal ) == 0 ) ? STL_TRUE : STL_FALSE;
}
