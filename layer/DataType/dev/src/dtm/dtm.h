/*
 * dtm.h: the comparison workers of the operator library: blank- and
 * zero-padded comparison of fixed-length strings, and the exact comparison
 * of NUMERIC images with native numbers.  Internal to the data-type layer.
 */
#ifndef _DTM_H_
#define _DTM_H_ 1

#include <dtlNumeric.h>

/*
 * Fixed-length strings: the shorter value counts as padded with aPad.
 * The order of the left value against the right one: -1, 0 or 1.
 */
inline stlInt32 dtmComparePadded( const stlUInt8 * aLeft,
                                  stlInt64         aLeftLength,
                                  const stlUInt8 * aRight,
                                  stlInt64         aRightLength,
                                  stlUInt8         aPad )
{
    /* The comparison has two stages: the bytes both values have, then the rest of the longer one
       against the pad. With a blank pad, "ab" against "ab \t" ties on two bytes, passes over the
       blank, finds the tab (0x09) below a blank and returns 1: the left value is the greater. */
    stlInt64         sCommon = ( aLeftLength < aRightLength ) ? aLeftLength : aRightLength;
    /* An empty value leaves no common bytes, so the memory compare is skipped and neither pointer
       is handed to it. */
    stlInt32         sOrder = ( sCommon > 0 ) ? stlMemcmp( aLeft, aRight, (stlSize)sCommon ) : 0;
    const stlUInt8 * sTail;
    stlInt64         sTailLength;
    stlInt32         sLonger;
    stlInt64         i;

    /* A difference in the common bytes settles the order whatever the lengths. The result is
       folded to -1 or 1 because a memory compare promises the sign, not the size, of its answer. */
    if( sOrder != 0 )
    {
        return ( sOrder < 0 ) ? -1 : 1;
    }
    if( aLeftLength == aRightLength )
    {
        return 0;
    }
    /* sLonger is the answer when the tail sorts above the pad: 1 if the left value is the longer,
       -1 if the right one is. A tail byte below the pad gives the opposite. */
    sLonger = ( aLeftLength > aRightLength ) ? 1 : -1;
    sTail = ( sLonger > 0 ) ? ( aLeft + sCommon ) : ( aRight + sCommon );
    sTailLength = ( ( sLonger > 0 ) ? aLeftLength : aRightLength ) - sCommon;
    for( i = 0; i < sTailLength; i++ )
    {
        /* The first tail byte that differs from the pad decides. The bytes are unsigned, so 0x80
           and up sort above a blank; with a pad of 0x00 nothing sorts below, and the longer value
           is then greater or equal. */
        if( sTail[i] != aPad )
        {
            return ( sTail[i] > aPad ) ? sLonger : -sLonger;
        }
    }
    /* A tail of pad bytes alone leaves the values equal although their lengths differ. */
    return 0;
}

/* One use of this macro writes the six predicates for one kind of string. They test the same order
   with the same pad, so they cannot contradict one another. */
#define DTM_DEFINE_PADDED_WORKERS( aWord, aPad )                                                               \
    inline stlBool dtlIsEqual##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR, stlInt64 aRL )  \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) == 0; }         \
    inline stlBool dtlIsNotEqual##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR, stlInt64 aRL ) \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) != 0; }         \
    inline stlBool dtlIsLessThan##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR, stlInt64 aRL ) \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) < 0; }          \
    inline stlBool dtlIsLessThanEqual##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR,         \
                                                      stlInt64 aRL )                                           \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) <= 0; }         \
    inline stlBool dtlIsGreaterThan##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR,           \
                                                    stlInt64 aRL )                                             \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) > 0; }          \
    inline stlBool dtlIsGreaterThanEqual##aWord##_INLINE( const void * aL, stlInt64 aLL, const void * aR,      \
                                                         stlInt64 aRL )                                        \
    { return dtmComparePadded( (const stlUInt8 *)aL, aLL, (const stlUInt8 *)aR, aRL, aPad ) >= 0; }

/* Blank padding makes 'a' equal to 'a  '; zero padding makes the single byte 0x01 equal to the
   bytes 0x01 0x00. */
DTM_DEFINE_PADDED_WORKERS( FixedLengthChar, ' ' )
DTM_DEFINE_PADDED_WORKERS( FixedLengthBinary, 0x00 )

#define DTM_POSITIVE_UNIT_BYTE   0xC1   /* positive, leading digit at 100^0 */
#define DTM_NEGATIVE_UNIT_BYTE   0x3E   /* negative, leading digit at 100^0 */
/* 100^10 is above every BIGINT */
#define DTM_BIGINT_MAX_EXPONENT  9

/* An image of one byte (or a malformed shorter one) counts as zero. */
inline stlBool dtmIsZeroImage( stlInt64 aLength )
{
    return ( aLength <= 1 ) ? STL_TRUE : STL_FALSE;
}

/* The digit bytes of an image (those after byte 0), at most those of the longest image. */
inline stlInt32 dtmDigitCount( stlInt64 aLength )
{
    /* The cap is applied while the length still has 64 bits, so the cast cannot wrap and the digit
       loops stay within the longest image. A length of 3 gives 2 digits; a length of 0 would give
       -1, so zero images are screened out before this is called. */
    return (stlInt32)( ( ( aLength > DTL_NUMERIC_MAX_SIZE ) ? DTL_NUMERIC_MAX_SIZE : aLength ) - 1 );
}

/*
 * NUMERIC against a native integer, exactly: the order of V against n
 * (-1, 0 or 1).  The image is (bytes, length) of a NUMBER or FLOAT value.
 * Inline, as the workers below are: a comparison built-in is one call,
 * most of it decided by byte 0.
 */
inline stlInt32 dtmCompareNumericToInt64( const stlUInt8 * aNumeric, stlInt64 aLength, stlInt64 aInteger )
{
    /* Byte 0 holds the sign and the exponent. It is read before the length is looked at, so
       aNumeric must point to a readable byte even when the value is zero. */
    stlUInt8  sByte0 = aNumeric[0];
    stlBool   sIsPositive = DTL_NUMERIC_IS_POSITIVE( sByte0 );
    stlInt32  sExponent;
    stlInt32  sDigits;
    stlInt32  sTaken;
    stlUInt64 sMagnitude;
    stlUInt64 sIntegerPart = 0;
    stlInt32  sOrder;
    stlInt32  i;

    if( dtmIsZeroImage( aLength ) == STL_TRUE )
    {
        /* V is zero, so the order is the reverse of the sign of n: -1 against 5, 1 against -5. */
        return ( aInteger > 0 ) ? -1 : ( ( aInteger < 0 ) ? 1 : 0 );
    }

    /* signs and byte 0 screens */
    if( sIsPositive == STL_TRUE )
    {
        if( aInteger <= 0 )
        {
            return 1;
        }
        if( sByte0 < DTM_POSITIVE_UNIT_BYTE )
        {
            return -1;                       /* 0 < V < 1 <= n */
        }
        /* The exponent counts powers of 100: a byte 0 of 0xC3 gives 2, so V is at least 100^2 and
           below 100^3. */
        sExponent = sByte0 - DTM_POSITIVE_UNIT_BYTE;
        /* This bound also keeps the digit arithmetic below within 64 bits and the power table
           index small. */
        if( sExponent > DTM_BIGINT_MAX_EXPONENT )
        {
            return 1;
        }
        sMagnitude = (stlUInt64)aInteger;
    }
    else
    {
        if( aInteger >= 0 )
        {
            return -1;
        }
        /* In a negative image byte 0 falls as the magnitude grows: 0x3E stands for exponent 0 and
           0x3D for exponent 1. A byte above 0x3E is therefore a fraction between -1 and 0. */
        if( sByte0 > DTM_NEGATIVE_UNIT_BYTE )
        {
            return 1;                        /* n <= -1 < V < 0 */
        }
        sExponent = DTM_NEGATIVE_UNIT_BYTE - sByte0;
        /* V is at or below -100^10 here, under the BIGINT minimum, so it is the smaller one
           without a look at its digits. */
        if( sExponent > DTM_BIGINT_MAX_EXPONENT )
        {
            return -1;
        }
        /* the BIGINT minimum has no positive twin */
        sMagnitude = (stlUInt64)( -( aInteger + 1 ) ) + 1;
    }

    sDigits = dtmDigitCount( aLength );
    /* With exponent 9 the integer part has ten base-100 digits and could reach almost 10^20, too
       much for an unsigned 64-bit integer. Once a leading digit of 10 or more is answered here,
       the part stays below 10^19 and fits. Byte 1 exists because zero images have already
       returned. */
    if( ( sExponent == DTM_BIGINT_MAX_EXPONENT ) && ( dtlNumericDigit( sByte0, aNumeric[1] ) >= 10 ) )
    {
        /* |V| >= 10^19, above every BIGINT magnitude */
        sOrder = 1;
    }
    else
    {
        /* The integer part has sExponent + 1 digits, but an image may store fewer: 1000000 is the
           single digit 1 at exponent 3. Reading stops at the stored digits and the missing zeros
           are put back further down. */
        sTaken = ( sDigits < sExponent + 1 ) ? sDigits : ( sExponent + 1 );
        /* the stored bytes are d + 1 (positive) or 101 - d (negative); four digits a step */
        if( sIsPositive == STL_TRUE )
        {
            for( i = 1; i + 3 <= sTaken; i += 4 )
            {
                /* The bias of 1 on each of the four bytes is removed in one subtraction: 1000000 +
                   10000 + 100 + 1 = 1010101. Bytes 2, 3, 4, 5 give 2030405 - 1010101 = 1020304,
                   the digits 1, 2, 3, 4. */
                sIntegerPart = sIntegerPart * 100000000 +
                    (stlUInt64)( ( aNumeric[i] * 100 + aNumeric[i + 1] ) * 10000 +
                                 aNumeric[i + 2] * 100 + aNumeric[i + 3] - 1010101 );
            }
            /* At most three digits remain after the loop: a pair is taken first, then a single
               one. The pair carries the bias 1 * 100 + 1 = 101. */
            if( i + 1 <= sTaken )
            {
                sIntegerPart = sIntegerPart * 10000 + (stlUInt64)( aNumeric[i] * 100 + aNumeric[i + 1] - 101 );
                i += 2;
            }
            if( i <= sTaken )
            {
                sIntegerPart = sIntegerPart * 100 + (stlUInt64)( aNumeric[i] - 1 );
            }
        }
        else
        {
            for( i = 1; i + 3 <= sTaken; i += 4 )
            {
                /* Each byte is 101 - d, so the four digits come from subtracting the bytes from
                   101 * 1010101 = 102020201. */
                sIntegerPart = sIntegerPart * 100000000 +
                    (stlUInt64)( 102020201 - ( aNumeric[i] * 100 + aNumeric[i + 1] ) * 10000 -
                                 aNumeric[i + 2] * 100 - aNumeric[i + 3] );
            }
            if( i + 1 <= sTaken )
            {
                /* The same step for two digits, with 101 * 101 = 10201. Bytes 100 and 99 give
                   10201 - 10000 - 99 = 102, the digits 1 and 2. */
                sIntegerPart = sIntegerPart * 10000 + (stlUInt64)( 10201 - aNumeric[i] * 100 - aNumeric[i + 1] );
                i += 2;
            }
            if( i <= sTaken )
            {
                sIntegerPart = sIntegerPart * 100 + (stlUInt64)( 101 - aNumeric[i] );
            }
        }
        if( sTaken < sExponent + 1 )
        {
            /* Each digit left out of the image is worth a factor of 100, hence two decimal places
               in the power index. For 1000000 one digit of four was taken, the index is 2 * 3 = 6
               and the part becomes 1 * 10^6. */
            sIntegerPart *= gPreDefinedPow[2 * ( sExponent + 1 - sTaken )];
        }
        /* Both sides are magnitudes, so one unsigned comparison serves positive and negative
           values alike. */
        if( sIntegerPart != sMagnitude )
        {
            sOrder = ( sIntegerPart < sMagnitude ) ? -1 : 1;
        }
        else
        {
            /* digits beyond the integer part are a fraction above zero */
            sOrder = ( sDigits > sExponent + 1 ) ? 1 : 0;
        }
    }
    /* The larger magnitude is the smaller value among negatives. For -7.5 against -7 the integer
       parts tie at 7, the extra digit makes sOrder 1, and the result is -1. */
    return ( sIsPositive == STL_TRUE ) ? sOrder : -sOrder;
}

/* The integer is the left operand here, while the comparison gives the order of V against n; n < V
   is therefore an order above 0. The 16-bit value widens to 64 bits without loss. */
inline stlBool dtlIsLessThanSmallIntToNumeric_STATIC( stlInt16 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) > 0 ) ? STL_TRUE : STL_FALSE;
}

inline stlBool dtlIsLessThanIntegerToNumeric_STATIC( stlInt32 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) > 0 ) ? STL_TRUE : STL_FALSE;
}

inline stlBool dtlIsLessThanBigIntToNumeric_STATIC( stlInt64 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) > 0 ) ? STL_TRUE : STL_FALSE;
}

/* n <= V is an order of 0 or above, again because the comparison is seen from V. */
inline stlBool dtlIsLessThanEqualSmallIntToNumeric_STATIC( stlInt16 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) >= 0 ) ? STL_TRUE : STL_FALSE;
}

inline stlBool dtlIsLessThanEqualIntegerToNumeric_STATIC( stlInt32 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) >= 0 ) ? STL_TRUE : STL_FALSE;
}

inline stlBool dtlIsLessThanEqualBigIntToNumeric_STATIC( stlInt64 aInteger, const stlUInt8 * aNumeric,
                                                  stlInt64 aLength )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) >= 0 ) ? STL_TRUE : STL_FALSE;
}

inline stlBool dtlIsEqualNumericToBigInt_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlInt64 aInteger )
{
    return ( dtmCompareNumericToInt64( aNumeric, aLength, aInteger ) == 0 ) ? STL_TRUE : STL_FALSE;
}

/* Greater-than is the negation of less-or-equal, and greater-or-equal that of less-than. This
   holds because two values here have exactly one order, with no unordered case. */
#define DTM_DEFINE_INTEGER_WORKERS( aWord, aType )                                                             \
    inline stlBool dtlIsLessThan##aWord##ToNumeric_INLINE( aType aN, const stlUInt8 * aV, stlInt64 aLen )      \
    { return dtlIsLessThan##aWord##ToNumeric_STATIC( aN, aV, aLen ); }                                         \
    inline stlBool dtlIsLessThanEqual##aWord##ToNumeric_INLINE( aType aN, const stlUInt8 * aV, stlInt64 aLen ) \
    { return dtlIsLessThanEqual##aWord##ToNumeric_STATIC( aN, aV, aLen ); }                                    \
    inline stlBool dtlIsGreaterThan##aWord##ToNumeric_INLINE( aType aN, const stlUInt8 * aV, stlInt64 aLen )   \
    { return !dtlIsLessThanEqual##aWord##ToNumeric_STATIC( aN, aV, aLen ); }                                   \
    inline stlBool dtlIsGreaterThanEqual##aWord##ToNumeric_INLINE( aType aN, const stlUInt8 * aV,              \
                                                                    stlInt64 aLen )                            \
    { return !dtlIsLessThan##aWord##ToNumeric_STATIC( aN, aV, aLen ); }

/* The first argument is pasted into the worker names, so for each word the _STATIC functions above
   must exist under the same spelling. */
DTM_DEFINE_INTEGER_WORKERS( SmallInt, stlInt16 )
DTM_DEFINE_INTEGER_WORKERS( Integer, stlInt32 )
DTM_DEFINE_INTEGER_WORKERS( BigInt, stlInt64 )

inline stlBool dtlIsEqualNumericToSmallInt_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt16 aN )
{ return dtmCompareNumericToInt64( aV, aLen, aN ) == 0; }
/* In the equality workers the NUMERIC comes first and the integer last, the reverse of the
   ordering workers above. */
inline stlBool dtlIsNotEqualNumericToSmallInt_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt16 aN )
{ return dtmCompareNumericToInt64( aV, aLen, aN ) != 0; }
inline stlBool dtlIsEqualNumericToInteger_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt32 aN )
{ return dtmCompareNumericToInt64( aV, aLen, aN ) == 0; }
inline stlBool dtlIsNotEqualNumericToInteger_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt32 aN )
{ return dtmCompareNumericToInt64( aV, aLen, aN ) != 0; }
inline stlBool dtlIsEqualNumericToBigInt_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt64 aN )
{ return dtlIsEqualNumericToBigInt_STATIC( aV, aLen, aN ); }
inline stlBool dtlIsNotEqualNumericToBigInt_INLINE( const stlUInt8 * aV, stlInt64 aLen, stlInt64 aN )
{ return !dtlIsEqualNumericToBigInt_STATIC( aV, aLen, aN ); }

/*
 * NUMERIC against a REAL or DOUBLE x: x counts as its decimal of 6 (REAL)
 * or 15 (DOUBLE) significant digits, rounded half away from zero; x is
 * finite.
 */
stlBool dtlIsLessThanNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble );
stlBool dtlIsLessThanEqualNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble );
/* The reduction to 15 digits lets DOUBLE 0.1 equal NUMERIC 0.1, although its binary value is not
   exactly one tenth. */
stlBool dtlIsEqualNumericToDouble_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat64 aDouble );
stlBool dtlIsLessThanNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal );
stlBool dtlIsLessThanEqualNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal );
/* The parameter stays a 32-bit float so that its own six digits are compared. REAL 0.1 widened to
   DOUBLE is about 0.1000000015, yet it equals NUMERIC 0.1 here. */
stlBool dtlIsEqualNumericToReal_STATIC( const stlUInt8 * aNumeric, stlInt64 aLength, stlFloat32 aReal );

/* Three of the six predicates are negations of the other three, so a change to the order of V
   against x reaches both halves together. */
#define DTM_DEFINE_BINARY_FLOAT_WORKERS( aWord, aType )                                                        \
    inline stlBool dtlIsLessThanNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen, aType aX )      \
    { return dtlIsLessThanNumericTo##aWord##_STATIC( aV, aLen, aX ); }                                         \
    inline stlBool dtlIsLessThanEqualNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen, aType aX ) \
    { return dtlIsLessThanEqualNumericTo##aWord##_STATIC( aV, aLen, aX ); }                                    \
    inline stlBool dtlIsEqualNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen, aType aX )         \
    { return dtlIsEqualNumericTo##aWord##_STATIC( aV, aLen, aX ); }                                            \
    inline stlBool dtlIsGreaterThanEqualNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen,         \
                                                                    aType aX )                                 \
    { return !dtlIsLessThanNumericTo##aWord##_STATIC( aV, aLen, aX ); }                                        \
    inline stlBool dtlIsGreaterThanNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen, aType aX )   \
    { return !dtlIsLessThanEqualNumericTo##aWord##_STATIC( aV, aLen, aX ); }                                   \
    inline stlBool dtlIsNotEqualNumericTo##aWord##_INLINE( const stlUInt8 * aV, stlInt64 aLen, aType aX )      \
    { return !dtlIsEqualNumericTo##aWord##_STATIC( aV, aLen, aX ); }

/* These uses have to follow the prototypes above, since the generated bodies call the _STATIC
   functions by name. */
DTM_DEFINE_BINARY_FLOAT_WORKERS( Double, stlFloat64 )
DTM_DEFINE_BINARY_FLOAT_WORKERS( Real, stlFloat32 )

#endif /* _DTM_H_ */
