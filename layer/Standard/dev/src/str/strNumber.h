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

/* The value is the one nearest to the decimal text, every digit counting. */
stlInt32 strScanFloat64( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat64    * aValue,
                         stlInt64      * aUsed );

stlInt32 strScanFloat32( const stlChar * aString,
                         stlInt64        aLength,
                         stlFloat32    * aValue,
                         stlInt64      * aUsed );

#endif /* _STR_NUMBER_H_ */
