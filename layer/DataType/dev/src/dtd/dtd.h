/*
 * dtd.h: the per-type operations, their tables and the helpers the types
 * share.  Internal to the data-type layer.
 */
#ifndef _DTD_H_
#define _DTD_H_ 1

#include <dtl.h>

/* Copies of a few bytes; the compiler turns them into moves. */
#define DTD_COPY_BYTES( aDest, aSource, aCount )  __builtin_memcpy( (aDest), (aSource), (aCount) )

/*
 * Shapes of the operations.
 */
typedef stlStatus (*dtdGetLengthFunc)( stlInt64              aPrecision,
                                       dtlStringLengthUnit   aStringUnit,
                                       stlInt64            * aBufferSize,
                                       dtlFuncVector       * aVectorFunc,
                                       void                * aVectorArg,
                                       stlErrorStack       * aErrorStack );
/* Receives the text as well as the attributes, so the size can depend on what the text holds. The
   text is given by pointer and length and needs no terminator. */
typedef stlStatus (*dtdGetLengthFromStringFunc)( stlInt64              aPrecision,
                                                 stlInt64              aScale,
                                                 dtlStringLengthUnit   aStringUnit,
                                                 const stlChar       * aString,
                                                 stlInt64              aStringLength,
                                                 stlInt64            * aBufferSize,
                                                 dtlFuncVector       * aVectorFunc,
                                                 void                * aVectorArg,
                                                 stlErrorStack       * aErrorStack );
/* Has neither a length unit nor a function vector, so an implementation cannot ask for the
   character set here. */
typedef stlStatus (*dtdGetLengthFromIntegerFunc)( stlInt64        aPrecision,
                                                  stlInt64        aScale,
                                                  stlInt64        aInteger,
                                                  stlInt64      * aBufferSize,
                                                  stlErrorStack * aErrorStack );
/* The value comes first, while the integer shape takes it after precision and scale. Numbers
   convert implicitly in C++, so a call with the arguments in the wrong order would still compile. */
typedef stlStatus (*dtdGetLengthFromRealFunc)( stlFloat64      aReal,
                                               stlInt64        aPrecision,
                                               stlInt64        aScale,
                                               stlInt64      * aBufferSize,
                                               stlErrorStack * aErrorStack );
/* The parentheses and star in the argument make the shared macro yield a pointer type. The
   functions further down are declared with the same macro, so pointer and function signatures stay
   in step. */
typedef DTL_DECLARE_SET_FROM_STRING( (*dtdSetValueFromStringFunc) );
typedef DTL_DECLARE_SET_FROM_INTEGER( (*dtdSetValueFromIntegerFunc) );
typedef DTL_DECLARE_SET_FROM_REAL( (*dtdSetValueFromRealFunc) );
/* The value is untyped and no length is passed beside it, so an implementation must know by itself
   what aValue points to and how it is laid out. */
typedef stlStatus (*dtdReverseByteOrderFunc)( void          * aValue,
                                              stlBool         aIsSameEndian,
                                              stlErrorStack * aErrorStack );
/* One shape serves three tables: the whole text, the text cut to the available size, and wide
   text. That is why aBuffer is untyped, and why the compiler cannot notice a function stored in
   the wrong one of them. */
typedef stlStatus (*dtdToStringFunc)( dtlDataValue  * aValue,
                                      stlInt64        aPrecision,
                                      stlInt64        aScale,
                                      stlInt64        aAvailableSize,
                                      void          * aBuffer,
                                      stlInt64      * aLength,
                                      dtlFuncVector * aVectorFunc,
                                      void          * aVectorArg,
                                      stlErrorStack * aErrorStack );
/* There is no scale and no available size, so a limit on the room can only come from aValue
   itself. */
typedef stlStatus (*dtdSetValueFromTypedLiteralFunc)( const stlChar * aString,
                                                      stlInt64        aStringLength,
                                                      stlInt64        aPrecision,
                                                      dtlDataValue  * aValue,
                                                      dtlFuncVector * aVectorFunc,
                                                      void          * aVectorArg,
                                                      stlErrorStack * aErrorStack );
/* The text is untyped because its units are 16 or 32 bits wide depending on the encoding. No
   parameter names the encoding, so the choice is made by picking the function. */
typedef stlStatus (*dtdSetValueFromWCharStringFunc)( const void           * aString,
                                                     stlInt64               aStringLength,
                                                     stlInt64               aPrecision,
                                                     stlInt64               aScale,
                                                     dtlStringLengthUnit    aStringUnit,
                                                     dtlIntervalIndicator   aIntervalIndicator,
                                                     stlInt64               aAvailableSize,
                                                     dtlDataValue         * aValue,
                                                     stlBool              * aSuccessWithInfo,
                                                     dtlFuncVector        * aVectorFunc,
                                                     void                 * aVectorArg,
                                                     stlErrorStack        * aErrorStack );
/* Takes raw bytes and not a data value, and no type id is involved. Its table is therefore indexed
   by encoding alone. */
typedef stlStatus (*dtdGetWCharStringFromBinaryStringFunc)( const stlInt8 * aBinary,
                                                            stlInt64        aBinaryLength,
                                                            stlInt64        aAvailableSize,
                                                            void          * aBuffer,
                                                            stlInt64      * aLength,
                                                            stlErrorStack * aErrorStack );

/* Declarations of one operation of each shape. */
#define DTD_DECLARE_GET_LENGTH( aName )                                               \
    stlStatus aName( stlInt64 aPrecision, dtlStringLengthUnit aStringUnit,            \
                     stlInt64 * aBufferSize, dtlFuncVector * aVectorFunc,             \
                     void * aVectorArg, stlErrorStack * aErrorStack )
/* Must repeat the parameters of dtdGetLengthFromStringFunc exactly, because a function of any
   other signature cannot be stored in the table. As with the other macros here there is no closing
   semicolon, so either a semicolon or a body can follow. */
#define DTD_DECLARE_GET_LENGTH_FROM_STRING( aName )                                   \
    stlStatus aName( stlInt64 aPrecision, stlInt64 aScale,                            \
                     dtlStringLengthUnit aStringUnit, const stlChar * aString,        \
                     stlInt64 aStringLength, stlInt64 * aBufferSize,                  \
                     dtlFuncVector * aVectorFunc, void * aVectorArg,                  \
                     stlErrorStack * aErrorStack )
#define DTD_DECLARE_GET_LENGTH_FROM_INTEGER( aName )                                  \
    stlStatus aName( stlInt64 aPrecision, stlInt64 aScale, stlInt64 aInteger,         \
                     stlInt64 * aBufferSize, stlErrorStack * aErrorStack )
/* Keeps the order of its pointer type, with the value ahead of precision and scale. */
#define DTD_DECLARE_GET_LENGTH_FROM_REAL( aName )                                     \
    stlStatus aName( stlFloat64 aReal, stlInt64 aPrecision, stlInt64 aScale,          \
                     stlInt64 * aBufferSize, stlErrorStack * aErrorStack )
#define DTD_DECLARE_REVERSE_BYTE_ORDER( aName )                                       \
    stlStatus aName( void * aValue, stlBool aIsSameEndian, stlErrorStack * aErrorStack )
/* Also declares the wide-text and cut-to-size operations, which share this signature. */
#define DTD_DECLARE_TO_STRING( aName )                                                \
    stlStatus aName( dtlDataValue * aValue, stlInt64 aPrecision, stlInt64 aScale,     \
                     stlInt64 aAvailableSize, void * aBuffer, stlInt64 * aLength,     \
                     dtlFuncVector * aVectorFunc, void * aVectorArg,                  \
                     stlErrorStack * aErrorStack )
#define DTD_DECLARE_SET_FROM_TYPED_LITERAL( aName )                                   \
    stlStatus aName( const stlChar * aString, stlInt64 aStringLength,                 \
                     stlInt64 aPrecision, dtlDataValue * aValue,                      \
                     dtlFuncVector * aVectorFunc, void * aVectorArg,                  \
                     stlErrorStack * aErrorStack )
/* A parameter added here has to be added to dtdSetValueFromWCharStringFunc too, and to the filler
   and every function of this shape. */
#define DTD_DECLARE_SET_FROM_WCHAR_STRING( aName )                                    \
    stlStatus aName( const void * aString, stlInt64 aStringLength,                    \
                     stlInt64 aPrecision, stlInt64 aScale,                            \
                     dtlStringLengthUnit aStringUnit,                                 \
                     dtlIntervalIndicator aIntervalIndicator,                         \
                     stlInt64 aAvailableSize, dtlDataValue * aValue,                  \
                     stlBool * aSuccessWithInfo, dtlFuncVector * aVectorFunc,         \
                     void * aVectorArg, stlErrorStack * aErrorStack )
#define DTD_DECLARE_WCHAR_FROM_BINARY( aName )                                        \
    stlStatus aName( const stlInt8 * aBinary, stlInt64 aBinaryLength,                 \
                     stlInt64 aAvailableSize, void * aBuffer, stlInt64 * aLength,     \
                     stlErrorStack * aErrorStack )

/*
 * The tables, indexed by type id (wide-text ones by type id * 3 + encoding).
 */
#define DTD_WCHAR_SLOT( aType, aEncoding )  ( (aType) * DTL_UNICODE_MAX + (aEncoding) )

/* A type id must lie between 0 and DTL_TYPE_MAX - 1 before it is used as an index, since the
   arrays check nothing. Types without an operation have fillers available below, so that a call
   through the slot can report an error. */
extern dtdGetLengthFunc                  dtdGetLengthFuncList[DTL_TYPE_MAX];
extern dtdGetLengthFromStringFunc        dtdGetLengthFromStringFuncList[DTL_TYPE_MAX];
extern dtdGetLengthFromIntegerFunc       dtdGetLengthFromIntegerFuncList[DTL_TYPE_MAX];
extern dtdGetLengthFromRealFunc          dtdGetLengthFromRealFuncList[DTL_TYPE_MAX];
extern dtdSetValueFromStringFunc         dtdSetValueFromStringFuncList[DTL_TYPE_MAX];
/* This table and the one for real values serve numbers going into any type, so the index is the
   type being written and not the type of the number. */
extern dtdSetValueFromIntegerFunc        dtdSetValueFromIntegerFuncList[DTL_TYPE_MAX];
extern dtdSetValueFromRealFunc           dtdSetValueFromRealFuncList[DTL_TYPE_MAX];
extern dtdReverseByteOrderFunc           dtdReverseByteOrderFuncList[DTL_TYPE_MAX];
extern dtdToStringFunc                   dtdToStringFuncList[DTL_TYPE_MAX];
/* Has the same element type as dtdToStringFuncList but holds operations that shorten the text to
   fit. Using one table for the other compiles and changes what happens when the room is too small. */
extern dtdToStringFunc                   dtdToStringForAvailableSizeFuncList[DTL_TYPE_MAX];
/* Sized for every type id despite its name, so the same index works here as in the other tables. */
extern dtdSetValueFromTypedLiteralFunc   dtdDateTimeSetValueFromTypedLiteralFuncList[DTL_TYPE_MAX];
/* Index it with DTD_WCHAR_SLOT and not with a bare type id. With three encodings, type 5 and
   encoding 1 give slot 16. The encoding must be below DTL_UNICODE_MAX, or the slot falls among
   those of the next type. */
extern dtdSetValueFromWCharStringFunc    dtdSetValueFromWCharStringFuncList[DTL_TYPE_MAX * DTL_UNICODE_MAX];
/* Uses the same slot numbers as the table above, but for the opposite direction, from value to
   wide text. */
extern dtdToStringFunc                   dtdToWCharStringFuncList[DTL_TYPE_MAX * DTL_UNICODE_MAX];
/* Has one entry per encoding and no type dimension, so DTD_WCHAR_SLOT must not be used here. */
extern dtdGetWCharStringFromBinaryStringFunc dtdGetWCharStringFromBinaryStringFuncList[DTL_UNICODE_MAX];

/* Fillers of operations a type lacks: push 12001 naming themselves. */
DTD_DECLARE_GET_LENGTH( dtdNotApplicableGetLength );
/* Each shape needs its own filler, because calling a function through a pointer of another
   signature is undefined behaviour in C++. */
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdNotApplicableGetLengthFromString );
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdNotApplicableGetLengthFromInteger );
DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdNotApplicableGetLengthFromReal );
DTL_DECLARE_SET_FROM_STRING( dtdNotApplicableSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtdNotApplicableSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtdNotApplicableSetValueFromReal );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdNotApplicableReverseByteOrder );
/* Has the same signature as dtdNotApplicableToWCharString. They are separate functions because
   each one names itself in its error, and that name tells which kind of table was called. */
DTD_DECLARE_TO_STRING( dtdNotApplicableToString );
DTD_DECLARE_SET_FROM_TYPED_LITERAL( dtdNotApplicableSetValueFromTypedLiteral );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdNotApplicableSetValueFromWCharString );
DTD_DECLARE_TO_STRING( dtdNotApplicableToWCharString );
DTD_DECLARE_WCHAR_FROM_BINARY( dtdNotApplicableGetWCharStringFromBinaryString );

/*
 * Shared helpers
 */

/* Reverses aLength bytes; in place when source and destination are the same. */
void dtdReverseByteOrder( void * aSource, stlInt64 aLength, void * aDest );

/* 12002 for unit OCTETS (and any non-CHARACTERS unit), 12003 for CHARACTERS. */
stlInt32 dtdLengthErrorCode( dtlStringLengthUnit aStringUnit );

/* Length of a text in a length unit: bytes, or characters in the vector's set. */
stlStatus dtdGetPrecisionForDestStringUnitLength( dtlDataType           aType,
                                                  const stlChar       * aString,
                                                  stlInt64              aStringLength,
                                                  dtlStringLengthUnit   aStringUnit,
                                                  stlInt64            * aLength,
                                                  dtlFuncVector       * aVectorFunc,
                                                  void                * aVectorArg,
                                                  stlErrorStack       * aErrorStack );

/* A precision checked against the type's domain before it indexes a table; FLOAT's is mapped to decimal. */
stlStatus dtdNumericSizeOfPrecision( dtlDataType     aType,
                                     stlInt64        aPrecision,
                                     stlInt64        aMaxPrecision,
                                     stlInt64      * aDecimalPrecision,
                                     stlErrorStack * aErrorStack );

/* Slot 0 of a vector, checked: an id outside 0..3 pushes 12129. */
stlStatus dtdGetCharSetID( dtlFuncVector     * aVectorFunc,
                           void              * aVectorArg,
                           dtlCharacterSetID * aCharacterSet,
                           stlErrorStack     * aErrorStack );

/* Integers as text */
#define DTD_INT64_STRING_MAX_SIZE  20

/* Takes the text by pointer and length, and delivers the number through aResult. The status must
   be checked before aResult is used. */
stlStatus dtdToInt64FromString( const stlChar * aString,
                                stlInt64        aStringLength,
                                stlInt64      * aResult,
                                stlErrorStack * aErrorStack );
/* Its signature equals that of dtdToInt64FromString, so swapping the two compiles without a
   warning and can change which texts are accepted or what value results. */
stlStatus dtdToInt64FromStringWithoutRound( const stlChar * aString,
                                            stlInt64        aStringLength,
                                            stlInt64      * aResult,
                                            stlErrorStack * aErrorStack );
/* Writes to an unsigned result, whose upper half lies beyond what the signed parsers can return. */
stlStatus dtdToUInt64FromString( const stlChar * aString,
                                 stlInt64        aStringLength,
                                 stlUInt64     * aResult,
                                 stlErrorStack * aErrorStack );
/* No room is passed and no failure can be reported, so the caller must supply
   DTD_INT64_STRING_MAX_SIZE bytes. The longest signed value, -9223372036854775808, takes all 20 of
   them, which leaves no place for a terminator. The end of the text is known from aLength: -42
   gives 3. */
void dtdInt64ToString( stlInt64 aValue, stlChar * aBuffer, stlInt64 * aLength );
/* The largest unsigned value, 18446744073709551615, also has 20 digits, so the same buffer size
   serves both functions. */
void dtdUInt64ToString( stlUInt64 aValue, stlChar * aBuffer, stlInt64 * aLength );

/* Digit groups "0".."9", "00".."99", "000".."999" and "0000".."9999". */
extern const stlChar (&dtdTable1)[10][4];
/* The entries are four bytes wide although they hold two digits, so only the first two bytes of an
   entry belong to the number. */
extern const stlChar (&dtdTable2)[100][4];
/* Being references to arrays, these names keep their dimensions in the type, so sizeof gives the
   size of the whole table and not that of a pointer. */
extern const stlChar (&dtdTable3)[1000][4];
/* Handles four digits at a time, and the index must stay within 0 to 9999. To print 1230045,
   divide by 10000: the quotient is 123, and the remainder 45 selects 0045, whose leading zeros
   must be kept. */
extern const stlChar (&dtdTable4)[10000][8];

/*
 * A value's length checked before its bytes are read (values may come
 * from a server): fixed-width images have exactly their size (12029),
 * others lie within their buffer.
 */
stlStatus dtdCheckImageLength( const dtlDataValue * aValue, stlInt64 aSize, stlErrorStack * aErrorStack );
/* Takes no size because the limit is the buffer size recorded in the value itself. Use it for
   types whose length varies, and dtdCheckImageLength where the size is fixed. */
stlStatus dtdCheckValueLength( const dtlDataValue * aValue, stlErrorStack * aErrorStack );

/* Copies up to aAvailableSize bytes of a rendered text (render-and-cut). */
stlInt64 dtdCopyCut( const stlChar * aText, stlInt64 aTextLength, stlInt64 aAvailableSize, void * aBuffer );

/* Floating-point text */
#define DTD_DOUBLE_STRING_SIZE  23
/* Smaller than the double's size, so a buffer made for the text of a real is too short for that of
   a double. */
#define DTD_REAL_STRING_SIZE    13

stlStatus dtdToFloat64FromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlFloat64    * aResult,
                                  stlErrorStack * aErrorStack );
/* Delivers a 32-bit result directly. Parsing to 64 bits and narrowing afterwards rounds twice,
   which can give a different last bit. */
stlStatus dtdToFloat32FromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlFloat32    * aResult,
                                  stlErrorStack * aErrorStack );
/* Has no aIsTruncated parameter, unlike dtdDoubleToExponentString, so the status is the one signal
   a caller gets when the text does not fit. */
stlStatus dtdDoubleToNonTruncateExponentString( stlFloat64 aValue, stlInt64 aAvailableSize,
                                                stlChar * aBuffer, stlInt64 * aLength,
                                                dtlFuncVector * aVectorFunc, void * aVectorArg,
                                                stlErrorStack * aErrorStack );
/* Takes the 32-bit value itself. Passing a double here would narrow it silently before any text is
   formed. */
stlStatus dtdRealToNonTruncateExponentString( stlFloat32 aValue, stlInt64 aAvailableSize,
                                              stlChar * aBuffer, stlInt64 * aLength,
                                              dtlFuncVector * aVectorFunc, void * aVectorArg,
                                              stlErrorStack * aErrorStack );
/* Reports a shortened text through aIsTruncated, separately from the status, so the caller has to
   look at both. */
stlStatus dtdDoubleToExponentString( stlFloat64 aValue, stlInt64 aAvailableSize,
                                     stlChar * aBuffer, stlInt64 * aLength,
                                     dtlFuncVector * aVectorFunc, void * aVectorArg,
                                     stlBool * aIsTruncated, stlErrorStack * aErrorStack );
stlStatus dtdRealToExponentString( stlFloat32 aValue, stlInt64 aAvailableSize,
                                   stlChar * aBuffer, stlInt64 * aLength,
                                   dtlFuncVector * aVectorFunc, void * aVectorArg,
                                   stlBool * aIsTruncated, stlErrorStack * aErrorStack );
/* Takes the value by pointer, while the functions that write exponent text take it by value. */
stlStatus dtdGetValidNumberLengthFromFloat64( const stlFloat64 * aValue, stlInt64 * aLength,
                                              stlErrorStack * aErrorStack );
stlStatus dtdGetValidNumberLengthFromFloat32( const stlFloat32 * aValue, stlInt64 * aLength,
                                              stlErrorStack * aErrorStack );
/* Returns three lengths from one call, so a caller can compare its room with the plain and the
   exponent form before it renders either. */
stlStatus dtdGetStringLengthFromFloat64( const stlFloat64 * aValue, stlInt64 * aMinLength,
                                         stlInt64 * aPlainLength, stlInt64 * aExponentLength,
                                         stlErrorStack * aErrorStack );
stlStatus dtdGetStringLengthFromFloat32( const stlFloat32 * aValue, stlInt64 * aMinLength,
                                         stlInt64 * aPlainLength, stlInt64 * aExponentLength,
                                         stlErrorStack * aErrorStack );

/* Hexadecimal text */
extern const stlChar  dtdHexTable[17];
/* Has an entry for every byte value. If stlChar is signed, a character of 0x80 or above would
   become a negative index, so convert it to an unsigned byte first. */
extern const stlUInt8 dtdHexLookup[256];

/* Each byte becomes two hexadecimal characters, so 3 bytes need room for 6. aLength is separate
   from aBinaryLength because the two differ by that factor. */
stlStatus dtdToStringFromBinaryString( const stlInt8 * aBinary, stlInt64 aBinaryLength,
                                       stlInt64 aAvailableSize, stlChar * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack );
/* Goes the other way, so aAvailableSize counts bytes of binary output and not characters of the
   text. */
stlStatus dtdToBinaryStringFromString( const stlChar * aString, stlInt64 aStringLength,
                                       stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                       stlInt64 * aLength, stlErrorStack * aErrorStack );
/* The input is untyped because it holds 16-bit units, while the output is the same binary form
   that the narrow version gives. */
stlStatus dtdToBinaryStringFromUtf16WCharString( const void * aString, stlInt64 aStringLength,
                                                 stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                                 stlInt64 * aLength, stlErrorStack * aErrorStack );
/* Differs from the 16-bit version in the width of the input units alone. As both take an untyped
   pointer, the compiler cannot tell when the wrong one is called. */
stlStatus dtdToBinaryStringFromUtf32WCharString( const void * aString, stlInt64 aStringLength,
                                                 stlInt64 aAvailableSize, stlInt8 * aBuffer,
                                                 stlInt64 * aLength, stlErrorStack * aErrorStack );
/* Gives the decoded length without needing an output buffer, so a caller can size the buffer
   before it decodes. */
stlStatus dtdGetLengthOfDecodedHex( const stlChar * aString, stlInt64 aStringLength,
                                    stlInt64 * aLength, stlErrorStack * aErrorStack );
/* Declared with the shape of dtdGetWCharStringFromBinaryStringFuncList, which has one slot for
   each encoding. */
DTD_DECLARE_WCHAR_FROM_BINARY( dtdToUtf16WCharStringFromBinaryString );
DTD_DECLARE_WCHAR_FROM_BINARY( dtdToUtf32WCharStringFromBinaryString );
/* Decodes one character, and two calls make a byte: for A5 they give 10 and 5, and 10 * 16 + 5 is
   165. The status is separate from the value because 0 is itself a valid digit. */
stlStatus dtdGetNumberFromHex( stlChar aChar, stlUInt8 * aValue, stlErrorStack * aErrorStack );
/* Has no error stack and returns a plain yes or no, so the caller must make sure that aLength
   bytes can be read. */
stlBool   dtdIsBinaryPadding( const stlInt8 * aBinary, stlInt64 aLength );
/* Returns the length directly and cannot report an error, so a value from outside needs its length
   checked before this call. */
stlInt64  dtdGetLenTrimPadding( const dtlDataValue * aValue );

/* Hex text of a binary value: whole, or the whole bytes that fit. */
stlStatus dtdBinaryValueToString( dtlDataValue * aValue, stlInt64 aAvailableSize, void * aBuffer,
                                  stlInt64 * aLength, stlErrorStack * aErrorStack );
/* A byte is not split between its two digits: with 3 bytes and room for 5 characters, 2 bytes fit
   and 4 characters are written. */
stlStatus dtdBinaryValueToStringForAvailableSize( dtlDataValue * aValue, stlInt64 aAvailableSize,
                                                  void * aBuffer, stlInt64 * aLength,
                                                  stlErrorStack * aErrorStack );

/* ROWID text */
extern const stlChar  dtdBase64[65];
/* Maps a character back to its 6-bit digit, with an entry for every byte value. The index must be
   an unsigned byte, as for dtdHexLookup. */
extern const stlUInt8 dtdBase64lookup[256];

/* There is no size argument, no length result and no status, so the buffer must have room for the
   entire text before the call. The casts from ROWID use DTL_ROWID_TO_STRING_LENGTH as the length
   of that text. */
void dtdToStringFromDtlRowId( const dtlRowId * aRowId, stlChar * aBuffer );
/* Writes 16-bit units, so the same number of characters takes twice the bytes of the narrow text. */
void dtdToUtf16WCharStringFromDtlRowId( const dtlRowId * aRowId, stlUInt16 * aBuffer );
/* Writes 32-bit units, so a buffer sized in bytes must be four times as large as for the narrow
   text. */
void dtdToUtf32WCharStringFromDtlRowId( const dtlRowId * aRowId, stlUInt32 * aBuffer );

/*
 * Character text shared by the character types.
 */

/* Text in the source set stored in the destination set; *aLength gets the stored byte count. */
stlStatus dtdStoreCharacterText( const stlChar       * aString,
                                 stlInt64              aStringLength,
                                 dtlCharacterSetID     aSourceSet,
                                 dtlCharacterSetID     aDestSet,
                                 dtlStringLengthUnit   aStringUnit,
                                 stlInt64              aAvailableSize,
                                 stlChar             * aDest,
                                 stlInt64            * aLength,
                                 stlErrorStack       * aErrorStack );

/* A text formed outside the value (a number's digits) stored unpadded or blank-padded. */
stlStatus dtdStoreFormedText( const stlChar       * aText,
                              stlInt64              aTextLength,
                              dtlDataType           aType,
                              stlInt64              aPrecision,
                              dtlStringLengthUnit   aStringUnit,
                              stlInt64              aAvailableSize,
                              dtlDataValue        * aValue,
                              stlErrorStack       * aErrorStack );

/* The text of a double for character values: "%.*G" with 15 digits (room for the round-trip text too). */
#define DTD_REAL_TEXT_SIZE  DTL_ROUND_TRIP_TEXT_SIZE
/* The caller must supply DTD_REAL_TEXT_SIZE bytes, since no room is passed. With 15 significant
   digits 0.1 gives 0.1, one third gives 0.333333333333333, and 1e20 gives 1E+20 because the
   exponent form is used for large values. */
void dtdRealToCharacterText( stlFloat64 aReal, stlChar * aText, stlInt64 * aLength );

/* Grows a long-varying value through slot 2 of the vector; *aRoom gets the room now safe to write. */
stlStatus dtdGrowLongVarying( dtlDataValue  * aValue,
                              stlInt64        aNeeded,
                              stlInt64        aAvailableSize,
                              stlInt64      * aRoom,
                              dtlFuncVector * aVectorFunc,
                              void          * aVectorArg,
                              stlErrorStack * aErrorStack );

/* Copies a whole value of mLength bytes, or fails with 12002 when the buffer is smaller. */
stlStatus dtdCopyWholeValue( const dtlDataValue * aValue,
                             stlInt64             aAvailableSize,
                             void               * aBuffer,
                             stlInt64           * aLength,
                             stlErrorStack      * aErrorStack );

/* Cuts a character value at a character boundary within aAvailableSize. */
stlStatus dtdCharStringToStringForAvailableSize( dtlDataValue  * aValue,
                                                 stlInt64        aAvailableSize,
                                                 void          * aBuffer,
                                                 stlInt64      * aLength,
                                                 dtlFuncVector * aVectorFunc,
                                                 void          * aVectorArg,
                                                 stlErrorStack * aErrorStack );

/*
 * The operations of each type (named dtd + stem + operation).
 */
#define DTD_DECLARE_COMMON_OPS( aStem )                                         \
    DTD_DECLARE_GET_LENGTH( dtd##aStem##GetLength );                            \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString );      \
    DTD_DECLARE_REVERSE_BYTE_ORDER( dtd##aStem##ReverseByteOrder );             \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToString );                              \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToStringForAvailableSize );              \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString )

/* Expands to ten declarations for one stem: the six common ones and four that take numbers. The
   last one has no semicolon, so the line using the macro must supply it. A stem of SmallInt gives
   names such as dtdSmallIntGetLength. */
#define DTD_DECLARE_NUMBER_OPS( aStem )                                         \
    DTD_DECLARE_COMMON_OPS( aStem );                                            \
    DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtd##aStem##GetLengthFromInteger );    \
    DTD_DECLARE_GET_LENGTH_FROM_REAL( dtd##aStem##GetLengthFromReal );          \
    DTL_DECLARE_SET_FROM_INTEGER( dtd##aStem##SetValueFromInteger );            \
    DTL_DECLARE_SET_FROM_REAL( dtd##aStem##SetValueFromReal )

/* BOOLEAN */
DTD_DECLARE_COMMON_OPS( Boolean );
/* Booleans can be set from integers, but no operation from a real value is declared for them, so
   the number macro does not fit. */
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdBooleanGetLengthFromInteger );
DTL_DECLARE_SET_FROM_INTEGER( dtdBooleanSetValueFromInteger );
/* The two encodings need separate functions because their units differ in width and the signature
   does not say which one is passed. */
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdBooleanSetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdBooleanSetValueFromUtf32WCharString );

/* Native numbers */
DTD_DECLARE_NUMBER_OPS( SmallInt );
DTD_DECLARE_NUMBER_OPS( Integer );
/* The first Integer in a name such as dtdIntegerGetLengthFromInteger is the type and the second is
   the source, which arrives as stlInt64. The source can therefore be wider than a 16-bit or 32-bit
   target. */
DTD_DECLARE_NUMBER_OPS( BigInt );
/* The length operation from a real receives a stlFloat64 even for this 32-bit type, so its
   argument may have more digits or a larger range than the type can store. */
DTD_DECLARE_NUMBER_OPS( Real );
DTD_DECLARE_NUMBER_OPS( Double );

/* FLOAT and NUMBER: sizes and byte order here; their value operations are in dtdNumeric.h. */
DTD_DECLARE_GET_LENGTH( dtdFloatGetLength );
DTD_DECLARE_GET_LENGTH( dtdNumericGetLength );
/* One function serves both FLOAT and NUMBER because they share one image; only their length
   functions are separate. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdNumericReverseByteOrder );

/* Character types */
DTD_DECLARE_COMMON_OPS( Char );
/* Declared singly and not through the number macro, because that would also declare length
   functions from integers and reals, which this type does not list. */
DTL_DECLARE_SET_FROM_INTEGER( dtdCharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtdCharSetValueFromReal );
/* The three variants that follow have the signatures of the plain operations, so either kind fits
   a table slot or a call. Check which one is meant when changing a caller. */
DTL_DECLARE_SET_FROM_STRING( dtdCharSetValueFromStringWithoutPaddNull );
DTL_DECLARE_SET_FROM_INTEGER( dtdCharSetValueFromIntegerWithoutPaddNull );
DTL_DECLARE_SET_FROM_REAL( dtdCharSetValueFromRealWithoutPaddNull );

/* The varying type has no second set of setters like the one declared for Char, but it does add
   two that read wide text. */
DTD_DECLARE_COMMON_OPS( Varchar );
DTL_DECLARE_SET_FROM_INTEGER( dtdVarcharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtdVarcharSetValueFromReal );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarcharSetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarcharSetValueFromUtf32WCharString );

/* Long values can need more room than the caller's buffer has. dtdGrowLongVarying gets that room
   through the function vector, so the vector must be passed on to it unchanged. */
DTD_DECLARE_COMMON_OPS( Longvarchar );
DTL_DECLARE_SET_FROM_INTEGER( dtdLongvarcharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtdLongvarcharSetValueFromReal );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarcharSetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarcharSetValueFromUtf32WCharString );

/* Binary types */
DTD_DECLARE_COMMON_OPS( Binary );
/* Binary has this second setter for text alone, since no setters from numbers are declared for the
   binary types. */
DTL_DECLARE_SET_FROM_STRING( dtdBinarySetValueFromStringWithoutPaddNull );

DTD_DECLARE_COMMON_OPS( Varbinary );
/* Reads wide text into a binary value. The helpers declared above for wide hexadecimal text are
   likewise split into 16-bit and 32-bit versions. */
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarbinarySetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarbinarySetValueFromUtf32WCharString );

DTD_DECLARE_COMMON_OPS( Longvarbinary );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarbinarySetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdLongvarbinarySetValueFromUtf32WCharString );

/* Datetimes and intervals: sizes and byte order here; their value operations are in dtdDateTime.h. */
DTD_DECLARE_GET_LENGTH( dtdDateGetLength );
DTD_DECLARE_GET_LENGTH( dtdTimeGetLength );
DTD_DECLARE_GET_LENGTH( dtdTimestampGetLength );
/* This image holds a time and a zone, so its size is not that of a plain time, and the two length
   functions are not interchangeable. */
DTD_DECLARE_GET_LENGTH( dtdTimeTzGetLength );
DTD_DECLARE_GET_LENGTH( dtdTimestampTzGetLength );
DTD_DECLARE_GET_LENGTH( dtdIntervalYearToMonthGetLength );
DTD_DECLARE_GET_LENGTH( dtdIntervalDayToSecondGetLength );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdDateReverseByteOrder );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimeReverseByteOrder );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimestampReverseByteOrder );
/* The image has two fields, mTime and mTimeZone. Reversing it as one run of bytes would also
   exchange the fields, so the byte order has to be handled field by field. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimeTzReverseByteOrder );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdTimestampTzReverseByteOrder );
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalYearToMonthReverseByteOrder );
/* Here time, day and indicator lie side by side in the image, so the same rule applies as for a
   time with zone. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalDayToSecondReverseByteOrder );

/* ROWID */
DTD_DECLARE_COMMON_OPS( RowId );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdRowIdSetValueFromUtf16WCharString );
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdRowIdSetValueFromUtf32WCharString );
/* These have the shape of dtdToStringFunc, so they fit dtdToWCharStringFuncList. ROWID is the one
   type for which this header declares such wide-text renderers. */
DTD_DECLARE_TO_STRING( dtdRowIdToUtf16WCharString );
DTD_DECLARE_TO_STRING( dtdRowIdToUtf32WCharString );

/* NUMBER and FLOAT values */
#include <dtdNumeric.h>

#endif /* _DTD_H_ */
