/*
 * dtdNumeric.h: NUMBER and FLOAT operations, the NUMERIC conversions and
 * renderings, and the read-only tables the arithmetic shares.  Internal to
 * the data-type layer.
 */
#ifndef _DTD_NUMERIC_H_
#define _DTD_NUMERIC_H_ 1

#include <dtd.h>

/*
 * Tables
 */

/* Two characters and a NUL per digit byte; negative images index the first half, positive the second. */
extern const stlChar    dtdNumericDigitStringArr[204][3];
/* Points to whole rows of three characters, so adding 1 to the index moves on by one digit byte's
   text and not by one character. The parentheses matter: without them this would declare an array
   of pointers. */
extern const stlChar ( * const dtdNumericNegDigitString )[3];
/* The 204 rows give each sign 102. Taking the row from the half of the other sign would print
   wrong digits, so the sign has to be settled before the first lookup. */
extern const stlChar ( * const dtdNumericPosDigitString )[3];

/* "E-325" .. "E+324" without leading zeros, indexed by the signed decimal exponent. */
#define DTD_NUMBER_EXPONENT_MIN  ( -325 )
/* Both limits are included, so the range covers 324 + 325 + 1 = 650 exponents. An exponent has to
   be within them before it is used as an index. */
#define DTD_NUMBER_EXPONENT_MAX  324

/* One ready-made exponent text. Keeping the length beside the characters lets a renderer copy the
   text without scanning for its end. */
typedef struct dtdNumberExponentEntry
{
    stlInt16 mLength;
    /* Sized for the longest text: "E-325" is 5 characters and the NUL makes 6. An exponent of four
       digits would not fit. */
    stlChar  mString[6];
} dtdNumberExponentEntry;

/* Indexed with the signed exponent itself, so index 0 is "E+0" and negative indexes are valid down
   to -325. The pointer therefore refers to a place inside the entries and not to the first of
   them; do not treat it as the start of an array. */
extern const dtdNumberExponentEntry * const dtdNumberExponentString;

/* One digit position of an addition: the carry to the next position and the stored result byte. */
typedef struct dtdNumericCarryInfo
{
    /* Signed, unlike the stored byte, so the type can also hold an amount to take away from the
       next position. */
    stlInt8  mCarry;
    /* Unsigned, because image bytes run past 127: zero alone is 0x80. In a signed type such a byte
       would turn negative. */
    stlUInt8 mDigit;
} dtdNumericCarryInfo;

/* A reference to the array and not a pointer, so both dimensions stay part of the type and sizeof
   gives the size of the whole table. It also means that this header compiles only as C++. */
extern const dtdNumericCarryInfo ( &dtdNumericDigitMap )[4][203];
extern const dtdNumericCarryInfo dtdNumericInvalidCarryInfo;

/* One result for a pair of image lengths, so that code handling two images can look it up instead
   of branching on the lengths. */
typedef struct dtlNumericLenComp
{
    stlInt8  mOrder;
    /* Eight bits are ample, as an image has at most 21 bytes. */
    stlUInt8 mCommonLen;
} dtlNumericLenComp;

/* Each dimension is one larger than the greatest length, so a length is used as the index as it
   is, without subtracting 1. With images of up to 21 bytes the valid indexes are 0 to 21, which
   makes 22 rows of 22 entries. */
extern const dtlNumericLenComp ( &dtlNumericLenCompTable )[DTL_NUMERIC_MAX_SIZE + 1][DTL_NUMERIC_MAX_SIZE + 1];
extern const stlUInt8          dtlNumericZero[2];

/*
 * Image checks and the decimal view
 */

/* A value from outside: length 1..21 within its buffer, zero exactly 0x80, digit bytes in their range. */
stlStatus dtdCheckNumericImage( const dtlDataValue * aValue, stlErrorStack * aErrorStack );

/* Significant decimal digits ('0'..'9', at most 40) and the decimal exponent of the first. */
typedef struct dtdNumericDecimalText
{
    /* The sign is held here alone; mDigits has only the characters '0' to '9', so a renderer has
       to write the minus itself. */
    stlBool  mIsNegative;
    /* The only mark of where the digits end. Read no further than this into mDigits. */
    stlInt32 mDigitCount;
    /* The power of ten of the first digit: 123.45 has the digits 12345 and exponent 2, and 0.05
       has the digit 5 and exponent -2. dtdPackNumericDigits counts differently, with the point
       before the first digit, so 123.45 is 0.12345 x 10^3 there and its aPointPos is this exponent
       plus 1. */
    stlInt32 mExponent;
    /* Two decimal digits for each of 20 digit bytes make 40, which can fill the array completely,
       so there is no NUL to rely on. These are characters, while dtdPackNumericDigits takes values
       0 to 9 and at most 39 of them; digits passed from here to there need '0' subtracted and the
       count checked. */
    stlChar  mDigits[2 * DTL_NUMERIC_MAX_DIGIT_COUNT];
} dtdNumericDecimalText;

/* The image must have been checked (or written by this layer) and not be zero. */
void dtdNumericToDecimalText( const stlUInt8 * aImage, stlInt64 aLength, dtdNumericDecimalText * aText );

/*
 * Writes decimal digits (values 0..9, at most 39, the first not 0) standing
 * for 0.d1d2... x 10^aPointPos as a normal-form image.  An exponent above
 * 62 pushes aOverflowCode; one below -65 gives zero.
 */
stlStatus dtdPackNumericDigits( stlBool          aIsNegative,
                                const stlUInt8 * aDigits,
                                stlInt32         aDigitCount,
                                stlInt64         aPointPos,
                                stlUInt8       * aImage,
                                stlInt64       * aLength,
                                stlInt32         aOverflowCode,
                                stlErrorStack  * aErrorStack );

/* Copies an image into a value whose room is aAvailableSize bytes (12002 when it does not fit). */
stlStatus dtdStoreNumericImage( const stlUInt8 * aImage,
                                stlInt64         aLength,
                                stlInt64         aAvailableSize,
                                dtlDataValue   * aValue,
                                stlErrorStack  * aErrorStack );

/*
 * Conversions
 */
stlStatus dtdToNumericFromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlInt64        aPrecision,
                                  stlInt64        aScale,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack );
/* Here, as in the other conversions, aPrecision is in decimal digits; for FLOAT the caller maps it
   with dtdNumericDecimalPrecision first. aValue must already point to a buffer for the image, as
   the conversion writes there and sets the length. */
stlStatus dtdToNumericFromUtf16WCharString( const void    * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            dtlDataValue  * aValue,
                                            stlErrorStack * aErrorStack );
/* aString is untyped in both wide versions, so the compiler cannot catch UTF-16 text passed here.
   The caller has to choose by encoding. */
stlStatus dtdToNumericFromUtf32WCharString( const void    * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            dtlDataValue  * aValue,
                                            stlErrorStack * aErrorStack );
/* Takes no value and no scale: it answers only through its status.
   dtdNumericTypeGetLengthFromString uses it to reject a string before stating a size. */
stlStatus dtdValidateNumericFromString( const stlChar * aString,
                                        stlInt64        aStringLength,
                                        stlInt64        aPrecision,
                                        stlErrorStack * aErrorStack );
/* The longest input, -9223372036854775808, has 19 digits, well within the 39 that
   dtdPackNumericDigits accepts. */
stlStatus dtdToNumericFromInt64( stlInt64        aInteger,
                                 stlInt64        aPrecision,
                                 stlInt64        aScale,
                                 dtlDataValue  * aValue,
                                 stlErrorStack * aErrorStack );
/* The largest input, 18446744073709551615, has 20 digits, one more than the signed conversion has
   to handle. */
stlStatus dtdToNumericFromUInt64( stlUInt64       aInteger,
                                  stlInt64        aPrecision,
                                  stlInt64        aScale,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack );
stlStatus dtdToNumericFromFloat64( stlFloat64      aReal,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack );
/* Takes the 32-bit type on purpose: a caller that widens the value and uses the 64-bit conversion
   may get other digits. */
stlStatus dtdToNumericFromFloat32( stlFloat32      aReal,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack );
/* Can lose digits, since an stlFloat64 has 53 significant bits: 9007199254740993, which is 2^53 +
   1, is a valid NUMBER but has no exact stlFloat64. Do not expect a round trip to give the same
   image. */
stlStatus dtdToFloat64FromNumeric( const dtlDataValue * aValue, stlFloat64 * aResult, stlErrorStack * aErrorStack );
/* Narrower in both digits and range: 16777217, which is 2^24 + 1, has no exact stlFloat32, and
   1E+50 lies above its largest value of about 3.4E+38. Check the status before using *aResult. */
stlStatus dtdToFloat32FromNumeric( const dtlDataValue * aValue, stlFloat32 * aResult, stlErrorStack * aErrorStack );

/*
 * Text
 */
stlStatus dtdToStringFromNumeric( const dtlDataValue * aValue,
                                  stlInt64             aAvailableSize,
                                  stlChar            * aBuffer,
                                  stlInt64           * aLength,
                                  stlErrorStack      * aErrorStack );
/* Shares its parameter list with dtdToStringFromNumeric and the cast below, so calling the wrong
   one of the three compiles without complaint. The length of the text is returned through aLength. */
stlStatus dtdCastNumericToString( const dtlDataValue * aValue,
                                  stlInt64             aAvailableSize,
                                  stlChar            * aBuffer,
                                  stlInt64           * aLength,
                                  stlErrorStack      * aErrorStack );
stlStatus dtdCastNumericToNonTruncateString( const dtlDataValue * aValue,
                                             stlInt64             aAvailableSize,
                                             stlChar            * aBuffer,
                                             stlInt64           * aLength,
                                             stlErrorStack      * aErrorStack );
/* Works on text that is already rendered, not on a value. aWidth is the only size passed for the
   output, so the caller has to provide an aResult that matches it. */
stlStatus dtdResizeNumberStringToString( const stlChar * aString,
                                         stlInt64        aStringLength,
                                         stlInt64        aWidth,
                                         stlChar       * aResult,
                                         stlInt64      * aResultLength,
                                         stlErrorStack * aErrorStack );

/*
 * NUMBER (dtdNumeric...) and FLOAT (dtdFloat...) operations
 */
#define DTD_DECLARE_SET_FROM_FLOAT32( aName )                                         \
    stlStatus aName( stlFloat32 aReal, stlInt64 aPrecision, stlInt64 aScale,          \
                     dtlStringLengthUnit aStringUnit,                                 \
                     dtlIntervalIndicator aIntervalIndicator,                         \
                     stlInt64 aAvailableSize, dtlDataValue * aValue,                  \
                     stlBool * aSuccessWithInfo, dtlFuncVector * aVectorFunc,         \
                     void * aVectorArg, stlErrorStack * aErrorStack )

/* Declares ten functions for one type by pasting the stem into each name: the stem Numeric gives
   dtdNumericGetLengthFromString and so on. The last line has no semicolon because the place of use
   adds it. A line added here declares the function for both types, so each of them then needs a
   definition. */
#define DTD_DECLARE_NUMERIC_OPS( aStem )                                            \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString );          \
    DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtd##aStem##GetLengthFromInteger );        \
    DTD_DECLARE_GET_LENGTH_FROM_REAL( dtd##aStem##GetLengthFromReal );              \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString );                  \
    DTL_DECLARE_SET_FROM_INTEGER( dtd##aStem##SetValueFromInteger );                \
    DTL_DECLARE_SET_FROM_REAL( dtd##aStem##SetValueFromReal );                      \
    DTL_DECLARE_SET_FROM_REAL( dtd##aStem##SetValueFromFloat64 );                   \
    DTD_DECLARE_SET_FROM_FLOAT32( dtd##aStem##SetValueFromFloat32 );                \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf16WCharString );  \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf32WCharString )

DTD_DECLARE_NUMERIC_OPS( Numeric );
/* The same ten signatures under the stem Float. A FLOAT function can pass DTL_TYPE_FLOAT to the
   shared dtdNumericType functions below, just as the NUMBER ones pass DTL_TYPE_NUMBER. */
DTD_DECLARE_NUMERIC_OPS( Float );

/* FLOAT's ToString slots hold these too. */
DTD_DECLARE_TO_STRING( dtdNumericToString );
/* Cuts the text when the room is below DTL_NUMERIC_STRING_MAX_SIZE, so a successful status does
   not mean that the text is complete. */
DTD_DECLARE_TO_STRING( dtdNumericToStringForAvailableSize );

/* The operations of both types, given the type (FLOAT maps its binary precision to decimal digits). */
stlStatus dtdNumericTypeGetLength( dtlDataType     aType,
                                   stlInt64        aPrecision,
                                   stlInt64      * aBufferSize,
                                   stlErrorStack * aErrorStack );
/* Unlike dtdNumericTypeGetLength it takes a scale, which is checked along with the precision, so a
   scale out of range already fails at this stage. */
stlStatus dtdNumericTypeGetLengthFromString( dtlDataType     aType,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             const stlChar * aString,
                                             stlInt64        aStringLength,
                                             stlInt64      * aBufferSize,
                                             stlErrorStack * aErrorStack );
/* For this and the setters below, aPrecision is the precision as declared for aType, so do not map
   a FLOAT precision before calling: it would be mapped twice. aAvailableSize is the room behind
   aValue in bytes. */
stlStatus dtdNumericTypeSetValueFromString( dtlDataType     aType,
                                            const stlChar * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            stlInt64        aAvailableSize,
                                            dtlDataValue  * aValue,
                                            stlBool       * aSuccessWithInfo,
                                            stlErrorStack * aErrorStack );
/* Expects aEncoding to be checked already; dtlNumericSetValueFromWCharString does this for its
   callers. */
stlStatus dtdNumericTypeSetValueFromWCharString( dtlDataType          aType,
                                                 dtlUnicodeEncoding   aEncoding,
                                                 const void         * aString,
                                                 stlInt64             aStringLength,
                                                 stlInt64             aPrecision,
                                                 stlInt64             aScale,
                                                 stlInt64             aAvailableSize,
                                                 dtlDataValue       * aValue,
                                                 stlBool            * aSuccessWithInfo,
                                                 stlErrorStack      * aErrorStack );
/* *aSuccessWithInfo is written before anything can fail, so the pointer must be valid even if the
   caller has no interest in the flag. */
stlStatus dtdNumericTypeSetValueFromInteger( dtlDataType     aType,
                                             stlInt64        aInteger,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack );
stlStatus dtdNumericTypeSetValueFromFloat64( dtlDataType     aType,
                                             stlFloat64      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack );
stlStatus dtdNumericTypeSetValueFromFloat32( dtlDataType     aType,
                                             stlFloat32      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack );

/* The decimal precision of a NUMBER or FLOAT precision, and a scale checked against NUMBER's range. */
stlStatus dtdNumericDecimalPrecision( dtlDataType     aType,
                                      stlInt64        aPrecision,
                                      stlInt64        aScale,
                                      stlInt64      * aDecimalPrecision,
                                      stlErrorStack * aErrorStack );

#endif /* _DTD_NUMERIC_H_ */
