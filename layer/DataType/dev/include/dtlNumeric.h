/*
 * dtlNumeric.h: the NUMERIC image of NUMBER and FLOAT values, its
 * conversions to and from text, integers and binary floating point, its
 * text lengths and the display resize; the one-call setters of NUMBER and
 * FLOAT.  The arithmetic and the number format models of the operator
 * library are in dtfNumeric.h, function resolution in dtlFunction.h.
 */
#ifndef _DTL_NUMERIC_H_
#define _DTL_NUMERIC_H_ 1

#include <dtlDef.h>
#include <dtlDataType.h>

/*
 * The image: byte 0 is sign and exponent, then 1..20 base-100 digits.
 *   positive: byte 0 = 0x80 | (e + 65), digit d stored as d + 1
 *   negative: byte 0 = 62 - e,          digit d stored as 101 - d
 * Zero is the lone byte 0x80 (length 1).
 */
#define DTL_NUMERIC_MAX_DIGIT_COUNT     20
#define DTL_NUMERIC_MAX_SIZE            ( 1 + DTL_NUMERIC_MAX_DIGIT_COUNT )
#define DTL_NUMERIC_ZERO_BYTE           ( (stlUInt8)0x80 )
#define DTL_NUMERIC_MIN_EXPONENT        ( -65 )
#define DTL_NUMERIC_MAX_EXPONENT        62
#define DTL_NUMERIC_EXPONENT_BIAS       65

/* Significant decimal digits a NUMERIC text keeps, and the room ToString renders into. */
#define DTL_NUMERIC_MAX_TEXT_DIGITS     38
#define DTL_NUMERIC_STRING_MAX_SIZE     46

typedef struct dtlNumericValue
{
    stlUInt8 mData[DTL_NUMERIC_MAX_SIZE];
} dtlNumericValue;

static_assert( sizeof( dtlNumericValue ) == 21 );

#define DTL_NUMERIC_IS_POSITIVE( aByte0 )   ( ( (aByte0) & 0x80 ) != 0 )

inline stlBool dtlNumericIsZero( const dtlDataValue * aValue )
{
    return ( ( aValue->mLength == 1 ) &&
             ( ( (const stlUInt8 *)aValue->mValue )[0] == DTL_NUMERIC_ZERO_BYTE ) ) ? STL_TRUE : STL_FALSE;
}

/* Base-100 exponent of the first digit, by sign. */
inline stlInt32 dtlNumericExponent( stlUInt8 aByte0 )
{
    return DTL_NUMERIC_IS_POSITIVE( aByte0 ) ?
        ( (stlInt32)aByte0 - 0x80 - DTL_NUMERIC_EXPONENT_BIAS ) :
        ( DTL_NUMERIC_MAX_EXPONENT - (stlInt32)aByte0 );
}

/* Digit value (0..99) of a stored digit byte, by sign. */
inline stlInt32 dtlNumericDigit( stlUInt8 aByte0, stlUInt8 aDigit )
{
    return DTL_NUMERIC_IS_POSITIVE( aByte0 ) ? ( (stlInt32)aDigit - 1 ) : ( 101 - (stlInt32)aDigit );
}

/*
 * Conversions (the ODBC value conversions call these directly).
 */
stlStatus dtlGetNumericFromString( const stlChar * aString,
                                   stlInt64        aStringLength,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack );

/*
 * The unsigned number forms of SQL text that start at aText, each as the
 * length it would take (0 where it does not match), so that every reader of
 * the dialect's text cuts numbers alike and picks among them by its own rules.
 */
typedef struct dtlNumberLiteralForms
{
    stlInt64 mInteger;       /* digits */
    stlInt64 mExact;         /* digits "." digits, digits ".", or "." digits */
    stlInt64 mApproximate;   /* an exact number or digits, "e" or "E", an optional sign and digits */
    stlBool  mBeforeRange;   /* the digits are followed by ".." */
} dtlNumberLiteralForms;

void dtlGetNumberLiteralForms( const stlChar * aText, dtlNumberLiteralForms * aForms );

/* Every base-100 digit, trailing zero digits kept; no precision, never fails. */
void dtlInt64ToNumeric( stlInt64 aInteger, dtlDataValue * aValue );

DTL_DECLARE_SET_FROM_UINT64( dtlNumericSetValueFromUInt64Integer );

/*
 * NUMBER (aType DTL_TYPE_NUMBER) or FLOAT from aMagnitude x 10^-aValueScale
 * with a sign, rounded to the target's precision and scale exactly as the
 * text "[-]digitsE-scale" would be, without making the text.  Errors are
 * the text setter's: precision, scale, 12060 out of range, 12002 no room.
 */
stlStatus dtlNumericSetValueFromUInt128( dtlDataType     aType,
                                         stlUInt128      aMagnitude,
                                         stlBool         aIsNegative,
                                         stlInt32        aValueScale,
                                         stlInt64        aPrecision,
                                         stlInt64        aScale,
                                         stlInt64        aAvailableSize,
                                         dtlDataValue  * aValue,
                                         stlErrorStack * aErrorStack );

/* The nearest double or float (ties to even), every digit counting; the float fails with 12007 beyond its range. */
stlStatus dtlNumericToFloat64( const dtlDataValue * aValue, stlFloat64 * aResult, stlErrorStack * aErrorStack );
stlStatus dtlNumericToFloat32( const dtlDataValue * aValue, stlFloat32 * aResult, stlErrorStack * aErrorStack );
stlStatus dtlNumericToInt64( const dtlDataValue * aValue,
                             stlInt64           * aResult,
                             stlBool            * aIsFractionDropped,
                             stlErrorStack      * aErrorStack );
stlStatus dtlNumericToUInt64( const dtlDataValue * aValue,
                              stlUInt64          * aResult,
                              stlBool            * aIsFractionDropped,
                              stlErrorStack      * aErrorStack );

/* One-call entries to the operator library's multiplication and addition. */
stlStatus dtlNumericMultiplication( dtlDataValue  * aLeft,
                                    dtlDataValue  * aRight,
                                    dtlDataValue  * aResult,
                                    stlErrorStack * aErrorStack );
stlStatus dtlNumAddition( dtlDataValue  * aLeft,
                          dtlDataValue  * aRight,
                          dtlDataValue  * aResult,
                          stlErrorStack * aErrorStack );

/*
 * Text lengths and the display resize
 */
void dtlGetStringLengthFromNumeric( const dtlDataValue * aValue,
                                    stlInt64           * aMinLength,
                                    stlInt64           * aPlainLength,
                                    stlInt64           * aExponentLength );
void dtlGetValidNumberLengthFromNumeric( const dtlDataValue * aValue, stlInt64 * aMinLength );

/* Fails without pushing anything when the number cannot be shown in aWidth characters. */
stlStatus dtlResizeNumberStringToString( const stlChar * aString,
                                         stlInt64        aStringLength,
                                         stlInt64        aWidth,
                                         stlChar       * aResult,
                                         stlInt64      * aResultLength,
                                         stlErrorStack * aErrorStack );

/*
 * One-call setters of NUMBER and FLOAT
 */
DTL_DECLARE_SET_FROM_STRING( dtlNumericSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlNumericSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlNumericSetValueFromReal );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlNumericSetValueFromWCharString );

DTL_DECLARE_SET_FROM_STRING( dtlFloatSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlFloatSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlFloatSetValueFromReal );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlFloatSetValueFromWCharString );

#include <dtfNumeric.h>
#include <dtlFunction.h>

#endif /* _DTL_NUMERIC_H_ */
