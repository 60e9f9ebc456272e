/*
 * stlUInt128.h: unsigned 128-bit integers for exact decimal conversions.
 *
 * Every operation is a pure function: nothing is allocated, no error is
 * pushed.  A boolean result tells whether the output is valid; on false
 * (overflow, division by zero, value out of range) the output may be partly
 * written and must not be used.  Outputs may alias the inputs.
 */
#ifndef _STL_UINT_128_H_
#define _STL_UINT_128_H_ 1

#include <stlDef.h>
#include <stlError.h>

/* value = mHighDigit * 2^64 + mLowDigit */
typedef struct stlUInt128
{
    stlUInt64 mHighDigit;
    stlUInt64 mLowDigit;
} stlUInt128;

/* A 256-bit value travels as a pair {high half, low half} of stlUInt128. */

#define STL_PRE_DEFINED_POW_COUNT          20
#define STL_PRE_DEFINED_POW_UINT128_COUNT  39

/* 10^0 .. 10^19 */
extern const stlUInt64  gPreDefinedPow[STL_PRE_DEFINED_POW_COUNT];
/* 10^0 .. 10^38 */
extern const stlUInt128 gPreDefinedPowUInt128[STL_PRE_DEFINED_POW_UINT128_COUNT];
/* Largest index of gPreDefinedPowUInt128 (38). */
extern const stlInt32   gPreDefinedPowMaxUInt128;

/* Conversions */
stlBool stlSetToUInt128FromInt64( stlInt64 aValue, stlUInt128 * aResult );
stlBool stlGetToInt64FromUInt128( stlUInt128 aValue, stlInt64 * aResult );
stlBool stlGetToUInt64FromUInt128( stlUInt128 aValue, stlUInt64 * aResult );
stlBool stlGetToDoubleFromUInt128( stlUInt128 aValue, stlFloat64 * aResult );
stlBool stlGetToRealFromUInt128( stlUInt128 aValue, stlFloat32 * aResult );
/* Keeps 15 (double) or 6 (real) significant digits; the error stack is
 * only lent to the power-of-ten lookup and is left as it was. */
stlBool stlSetToUInt128FromDouble( stlUInt128    * aResult,
                                   stlErrorStack * aErrorStack,
                                   stlFloat64      aValue );
stlBool stlSetToUInt128FromReal( stlUInt128    * aResult,
                                 stlErrorStack * aErrorStack,
                                 stlFloat32      aValue );

/* Arithmetic */
stlBool stlAddUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlSubUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlMulUInt64( stlUInt64 aX, stlUInt64 aY, stlUInt128 * aResult );
stlBool stlMulUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlDivRemUInt128( stlUInt128   aX,
                          stlUInt128   aY,
                          stlUInt128 * aQuotient,
                          stlUInt128 * aRemainder );
stlBool stlDivUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlRemUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlDivisionUInt128By32( const stlUInt128 * aX,
                                stlUInt32          aDivisor,
                                stlUInt128       * aQuotient,
                                stlUInt32        * aRemainder );
stlBool stlIncUInt128( stlUInt128 * aX );
stlBool stlDecUInt128( stlUInt128 * aX );

/* Comparison */
stlBool  stlIsEqUInt128( stlUInt128 aX, stlUInt128 aY );
stlInt32 stlCmpUInt128( stlUInt128 aX, stlUInt128 aY );
/* Leading zero bits (0..127); 0 for a zero value. */
stlInt32 stlGetFirstBitPosUInt128( stlUInt128 aX );

/* Decimal scaling: a negative scale -k works on the k lowest decimal
 * digits, a scale >= 0 gives the value unchanged. */
stlBool stlRoundUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult );
stlBool stlCeilUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult );
stlBool stlTruncUInt128( stlUInt128 aX, stlInt32 aScale, stlUInt128 * aResult );

/* Number theory */
stlBool stlGcfUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );
stlBool stlLcmUInt128( stlUInt128 aX, stlUInt128 aY, stlUInt128 * aResult );

/* 256-bit products and quotients */
stlBool stlMultiplicationOfUInt128( stlUInt128   aX,
                                    stlUInt128   aY,
                                    stlUInt128 * aHigh,
                                    stlUInt128 * aLow );
stlBool stlDivisionUInt256By32( const stlUInt128 * aHigh,
                                const stlUInt128 * aLow,
                                stlUInt32          aDivisor,
                                stlUInt128       * aQuotientHigh,
                                stlUInt128       * aQuotientLow,
                                stlUInt32        * aRemainder );
stlBool stlDivisionUInt256By128( const stlUInt128 * aHigh,
                                 const stlUInt128 * aLow,
                                 stlUInt128         aDivisor,
                                 stlUInt128       * aQuotientHigh,
                                 stlUInt128       * aQuotientLow,
                                 stlUInt128       * aRemainder );
/* round( x * y / z ) half up; when the quotient does not fit 38 decimal
 * digits it is divided by ten (rounded half up) and aScaled is set to 1. */
stlBool stlDivUInt256( stlUInt128   aX,
                       stlUInt128   aY,
                       stlUInt128   aZ,
                       stlUInt128 * aResult,
                       stlInt32   * aScaled );

#endif /* _STL_UINT_128_H_ */
