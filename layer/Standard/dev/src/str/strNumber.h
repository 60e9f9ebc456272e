/*
 * strNumber.h: the scanners behind the text-to-number parsers.
 *
 * A scanner reads at most aLength characters of aString (a negative length
 * reads up to the NUL) and never looks past them, white space, sign and
 * prefixes included.  It returns STL_ERROR_NONE with the value and the count
 * of characters used, or the STL_ERRCODE_* of the failure; pushing the error
 * is the caller's business.
 */
#ifndef _STR_NUMBER_H_
#define _STR_NUMBER_H_ 1

#include <stl.h>

#define STR_FLOAT64_DIGITS  15
#define STR_FLOAT32_DIGITS  6

stlInt32 strScanUInt64( const stlChar * aString,
                        stlInt64        aLength,
                        stlInt32        aBase,
                        stlUInt64     * aValue,
                        stlInt64      * aUsed );

stlInt32 strScanInt64( const stlChar * aString,
                       stlInt64        aLength,
                       stlInt32        aBase,
                       stlInt64      * aValue,
                       stlInt64      * aUsed );

/* The error stack is only lent to the power-of-ten lookup, which leaves it
 * as it was. */
stlInt32 strScanFloat64( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat64    * aValue,
                         stlInt64      * aUsed,
                         stlErrorStack * aErrorStack );

stlInt32 strScanFloat32( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat32    * aValue,
                         stlInt64      * aUsed,
                         stlErrorStack * aErrorStack );

#endif /* _STR_NUMBER_H_ */
