/*
 * dtdFloatCommon.h: text conversions NATIVE_REAL and NATIVE_DOUBLE share,
 * written once over the number of significant digits (6 or 15).
 */
#ifndef _DTD_FLOAT_COMMON_H_
#define _DTD_FLOAT_COMMON_H_ 1

#include <dtd.h>

#define DTD_FLOAT_MAX_DIGITS  DTL_FLOAT_MAX_DIGITS

typedef dtlFloatDigits dtdFloatDigits;

/*
 * Parses floating-point text into the double nearest to it, or with aSingle
 * the float nearest to it (widened), every digit counting.  12059 for text
 * that is no literal, 12007 for a value out of range: an overflow, and an
 * underflow to zero for DOUBLE (REAL keeps it as zero).
 */
stlStatus dtdParseFloatText( const stlChar * aString,
                             stlInt64        aStringLength,
                             stlBool         aSingle,
                             stlFloat64    * aResult,
                             stlErrorStack * aErrorStack );

/* Digits of a finite non-zero value rounded to aDigits significant digits. */
void dtdGetFloatDigits( stlFloat64 aValue, stlInt32 aDigits, dtdFloatDigits * aFloatDigits );
/* The same through the layer's printf ("%.*E"): the reference the fast path must match. */
void dtdGetFloatDigitsByText( stlFloat64 aValue, stlInt32 aDigits, dtdFloatDigits * aFloatDigits );

/* The ToString rendering of a value of aDigits digits. */
stlStatus dtdFloatToString( stlFloat64      aValue,
                            stlInt32        aDigits,
                            stlInt64        aAvailableSize,
                            stlChar       * aBuffer,
                            stlInt64      * aLength,
                            stlErrorStack * aErrorStack );

stlStatus dtdFloatToNonTruncateExponentString( stlFloat64      aValue,
                                               stlInt32        aDigits,
                                               stlInt64        aAvailableSize,
                                               stlChar       * aBuffer,
                                               stlInt64      * aLength,
                                               stlErrorStack * aErrorStack );

stlStatus dtdFloatToExponentString( stlFloat64      aValue,
                                    stlInt32        aDigits,
                                    stlInt64        aAvailableSize,
                                    stlChar       * aBuffer,
                                    stlInt64      * aLength,
                                    stlBool       * aIsTruncated,
                                    stlErrorStack * aErrorStack );

/* The value and, when it is finite and not zero, its digits at aDigits. */
void dtdMakeFloatText( stlFloat64 aValue, stlInt32 aDigits, dtlFloatText * aText );

/* Digits of a finite non-zero value, the fewest that read back as it (as a float with aSingle). */
void dtdGetRoundTripDigits( stlFloat64 aValue, stlBool aSingle, dtdFloatDigits * aFloatDigits );
/* The value and its round-trip digits. */
void dtdMakeRoundTripFloatText( stlFloat64 aValue, stlBool aSingle, dtlFloatText * aText );

void dtdGetFloatValidNumberLength( stlFloat64 aValue, stlInt32 aDigits, stlInt64 * aLength );
void dtdGetFloatStringLength( stlFloat64 aValue,
                              stlInt32   aDigits,
                              stlInt64 * aMinLength,
                              stlInt64 * aPlainLength,
                              stlInt64 * aExponentLength );

#endif /* _DTD_FLOAT_COMMON_H_ */
