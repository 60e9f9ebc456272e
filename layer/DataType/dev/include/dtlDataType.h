/*
 * dtlDataType.h: the type catalogue, the dispatch functions over the
 * per-type operations, the one-call setters, layer initialisation and
 * the XA transaction id text form.
 */
#ifndef _DTL_DATA_TYPE_H_
#define _DTL_DATA_TYPE_H_ 1

#include <dtlDef.h>

/*
 * Catalogue
 */
#define DTL_DATA_TYPE_NAME_MAX_SIZE       32
/* The name tables are arrays of fixed-width rows, so the width counts the terminating NUL: a dump
   name has at most 15 characters, a full type name at most 31. */
#define DTL_DATA_TYPE_DUMP_NAME_MAX_SIZE  16

/* The names lie inside the table itself and not behind pointers, so row n starts at byte n * 32;
   type 3 starts at byte 96. The row order must follow the type ids. */
extern const stlChar dtlDataTypeName[DTL_TYPE_MAX][DTL_DATA_TYPE_NAME_MAX_SIZE];
extern const stlChar dtlDataTypeNameForDumpFunc[DTL_TYPE_MAX][DTL_DATA_TYPE_DUMP_NAME_MAX_SIZE];
/* Goes from unit to keyword, indexed by dtlStringLengthUnit; dtlGetCharLengthUnit and
   gDtlLengthUnitMap go the other way, so a new unit needs an entry in both tables. */
extern const stlChar * const gDtlLengthUnitString[DTL_STRING_LENGTH_UNIT_MAX];
extern const stlChar * const gDtlIntervalIndicatorString[DTL_INTERVAL_INDICATOR_MAX];
/* Has the same index and the same bound as gDtlIntervalIndicatorString, so both tables must be
   extended together when an indicator is added. */
extern const stlChar * const gDtlIntervalIndicatorStringForDump[DTL_INTERVAL_INDICATOR_MAX];

/* The tables sized by DTL_TYPE_MAX are parallel: the type id is the index in each. A new type
   needs a row in all of them at the same position. A row left out at the end does not stop the
   build, since C fills it with zeros. */
extern const dtlDataTypeDefinition gDataTypeDefinition[DTL_TYPE_MAX];
extern const dtlDataTypeInfoDomain gDataTypeInfoDomain[DTL_TYPE_MAX];

extern const stlInt32 dtlDataTypeMaxBufferSize[DTL_TYPE_MAX];
/* The entries are 64-bit here but 32-bit in dtlDataTypeMaxBufferSize, so keep sums and comparisons
   that mix the two tables in stlInt64. */
extern const stlInt64 dtlDataTypeToCharacterTypeMaxCharacterSize[DTL_TYPE_MAX];
extern const stlInt32 gDtlCompValueIgnoreSize[DTL_TYPE_MAX];

/* Decimal precision -> digit bytes of a NUMERIC image, and binary <-> decimal precision. */
#define DTL_NUMERIC_MAX_PRECISION  38
/* Counts binary digits, where DTL_NUMERIC_MAX_PRECISION counts decimal ones. One binary digit is
   worth about 0.30103 decimal digits, so 126 of them come to 37.93 and stay within the 38 decimal
   digits. */
#define DTL_FLOAT_MAX_PRECISION    126

/* The extra element lets the precision itself be the index: 39 entries for 0..38. A precision of
   39 would read past the end, so it must be range-checked before the lookup. */
extern const stlInt32 dtlNumericDigitSize[DTL_NUMERIC_MAX_PRECISION + 1];
/* Indexed by binary precision, 0..126, and so longer than its two neighbours. Using a binary
   precision as the index into dtlDecimalToBinaryPrecision would run past that table from 39 on. */
extern const stlInt32 dtlBinaryToDecimalPrecision[DTL_FLOAT_MAX_PRECISION + 1];
extern const stlInt32 dtlDecimalToBinaryPrecision[DTL_NUMERIC_MAX_PRECISION + 1];

/*
 * Value record and dispatch.  Type ids are not range-checked here:
 * callers pass 0..24 (dtlVaildateDataTypeInfo checks descriptions).
 */
void dtlInitDataValue( dtlDataType aType, stlInt32 aBufferSize, dtlDataValue * aValue );

/* aVectorArg belongs to aVectorFunc: the functions of a vector take it as their void * aArgs, so
   the two must be passed on as a pair. The unit matters because a precision counted in characters
   can need several bytes for each character, depending on the character set. */
stlStatus dtlGetDataValueBufferSize( dtlDataType           aType,
                                     stlInt64              aPrecision,
                                     dtlStringLengthUnit   aStringUnit,
                                     stlInt64            * aBufferSize,
                                     dtlFuncVector       * aVectorFunc,
                                     void                * aVectorArg,
                                     stlErrorStack       * aErrorStack );
/* For callers that already hold the text. The text is given with its length, and unlike
   dtlGetDataValueBufferSize the scale is passed too. */
stlStatus dtlGetDataValueBufferSizeFromString( dtlDataType           aType,
                                               stlInt64              aPrecision,
                                               stlInt64              aScale,
                                               dtlStringLengthUnit   aStringUnit,
                                               const stlChar       * aString,
                                               stlInt64              aStringLength,
                                               stlInt64            * aBufferSize,
                                               dtlFuncVector       * aVectorFunc,
                                               void                * aVectorArg,
                                               stlErrorStack       * aErrorStack );
/* The number comes last, after precision and scale, and all three are stlInt64, so arguments in
   the wrong order still compile. Neither a length unit nor a vector is passed. */
stlStatus dtlGetDataValueBufferSizeFromInteger( dtlDataType     aType,
                                                stlInt64        aPrecision,
                                                stlInt64        aScale,
                                                stlInt64        aInteger,
                                                stlInt64      * aBufferSize,
                                                stlErrorStack * aErrorStack );
/* Here the number stands before precision and scale, unlike in
   dtlGetDataValueBufferSizeFromInteger. C converts between integers and floating point silently,
   so a call copied from the integer form compiles and passes the precision as the value. */
stlStatus dtlGetDataValueBufferSizeFromReal( dtlDataType     aType,
                                             stlFloat64      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64      * aBufferSize,
                                             stlErrorStack * aErrorStack );

/* Takes the type id followed by the argument list of DTL_DECLARE_SET_FROM_STRING, so the list has
   to stay the same for every type. There are two vectors because the text and the stored value may
   use different character sets. Both pairs have the same types, so the compiler does not notice
   when they are swapped. */
stlStatus dtlSetValueFromString( dtlDataType            aType,
                                 const stlChar        * aString,
                                 stlInt64               aStringLength,
                                 stlInt64               aPrecision,
                                 stlInt64               aScale,
                                 dtlStringLengthUnit    aStringUnit,
                                 dtlIntervalIndicator   aIntervalIndicator,
                                 stlInt64               aAvailableSize,
                                 dtlDataValue         * aValue,
                                 stlBool              * aSuccessWithInfo,
                                 dtlFuncVector        * aSourceVectorFunc,
                                 void                 * aSourceVectorArg,
                                 dtlFuncVector        * aDestVectorFunc,
                                 void                 * aDestVectorArg,
                                 stlErrorStack        * aErrorStack );
/* One vector is enough, because an integer has no character set of its own; it serves the
   destination. aSuccessWithInfo is a result beside the status, so check both after the call. */
stlStatus dtlSetValueFromInteger( dtlDataType            aType,
                                  stlInt64               aInteger,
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
/* aReal is a double for every target type. A float argument is widened first, which keeps its
   value but not its short decimal form: 0.1 as a float becomes 0.10000000149011612. */
stlStatus dtlSetValueFromReal( dtlDataType            aType,
                               stlFloat64             aReal,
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
/* Has no scale, interval indicator, available size or success-with-info flag, so it cannot be
   exchanged with dtlSetValueFromString in a table of setters. */
stlStatus dtlSetDateTimeValueFromTypedLiteral( dtlDataType     aType,
                                               const stlChar * aString,
                                               stlInt64        aStringLength,
                                               stlInt64        aPrecision,
                                               dtlDataValue  * aValue,
                                               dtlFuncVector * aVectorFunc,
                                               void          * aVectorArg,
                                               stlErrorStack * aErrorStack );

/* There is one pointer and no destination, so the value is changed where it lies; copy it first if
   the old byte order is still needed. The type is passed separately because the pointer is untyped
   and carries none. */
stlStatus dtlReverseByteOrderValue( dtlDataType     aType,
                                    void          * aValue,
                                    stlBool         aIsSameEndian,
                                    stlErrorStack * aErrorStack );

/* No type id is passed: the type has to come from the record, so aValue must have been set up, for
   example with dtlInitDataValue, before the call. Precision and scale are not taken from there but
   from the arguments. */
stlStatus dtlToStringDataValue( dtlDataValue  * aValue,
                                stlInt64        aPrecision,
                                stlInt64        aScale,
                                stlInt64        aAvailableSize,
                                void          * aBuffer,
                                stlInt64      * aLength,
                                dtlFuncVector * aVectorFunc,
                                void          * aVectorArg,
                                stlErrorStack * aErrorStack );
/* The parameter list is the same as that of dtlToStringDataValue, so the two can be exchanged by
   mistake without a compile error. */
stlStatus dtlToStringForAvailableSizeDataValue( dtlDataValue  * aValue,
                                                stlInt64        aPrecision,
                                                stlInt64        aScale,
                                                stlInt64        aAvailableSize,
                                                void          * aBuffer,
                                                stlInt64      * aLength,
                                                dtlFuncVector * aVectorFunc,
                                                void          * aVectorArg,
                                                stlErrorStack * aErrorStack );
/* Wide text needs more room than the same text in bytes: ten digits take 20 bytes in UTF-16 and 40
   in UTF-32. Do not reuse a buffer size worked out for dtlToStringDataValue. */
stlStatus dtlToWCharStringDataValue( dtlUnicodeEncoding   aEncoding,
                                     dtlDataValue       * aValue,
                                     stlInt64             aPrecision,
                                     stlInt64             aScale,
                                     stlInt64             aAvailableSize,
                                     void               * aBuffer,
                                     stlInt64           * aLength,
                                     dtlFuncVector      * aVectorFunc,
                                     void               * aVectorArg,
                                     stlErrorStack      * aErrorStack );
/* Works on raw bytes and not on a value record, so it needs neither precision nor vector. Two
   hexadecimal digits stand for one byte, so 3 bytes make 6 characters: 12 bytes in UTF-16, 24 in
   UTF-32. */
stlStatus dtlGetWCharStringFromBinaryString( dtlUnicodeEncoding   aEncoding,
                                             const stlInt8      * aBinary,
                                             stlInt64             aBinaryLength,
                                             stlInt64             aAvailableSize,
                                             void               * aBuffer,
                                             stlInt64           * aLength,
                                             stlErrorStack      * aErrorStack );

/*
 * One-call setters.  Their argument lists are those of the operations.
 */
#define DTL_DECLARE_SET_FROM_STRING( aName )                                  \
    stlStatus aName( const stlChar        * aString,                          \
                     stlInt64               aStringLength,                    \
                     stlInt64               aPrecision,                       \
                     stlInt64               aScale,                           \
                     dtlStringLengthUnit    aStringUnit,                      \
                     dtlIntervalIndicator   aIntervalIndicator,               \
                     stlInt64               aAvailableSize,                   \
                     dtlDataValue         * aValue,                           \
                     stlBool              * aSuccessWithInfo,                 \
                     dtlFuncVector        * aSourceVectorFunc,                \
                     void                 * aSourceVectorArg,                 \
                     dtlFuncVector        * aDestVectorFunc,                  \
                     void                 * aDestVectorArg,                   \
                     stlErrorStack        * aErrorStack )

/* The macro ends without a semicolon, so it can declare a setter or head its definition. Using it
   for both keeps the two from drifting apart. */
#define DTL_DECLARE_SET_FROM_INTEGER( aName )                                 \
    stlStatus aName( stlInt64               aInteger,                         \
                     stlInt64               aPrecision,                       \
                     stlInt64               aScale,                           \
                     dtlStringLengthUnit    aStringUnit,                      \
                     dtlIntervalIndicator   aIntervalIndicator,               \
                     stlInt64               aAvailableSize,                   \
                     dtlDataValue         * aValue,                           \
                     stlBool              * aSuccessWithInfo,                 \
                     dtlFuncVector        * aVectorFunc,                      \
                     void                 * aVectorArg,                       \
                     stlErrorStack        * aErrorStack )

/* Differs from the integer form just in the type of aInteger. The separate form is needed above
   9223372036854775807: 18446744073709551615 passed as stlInt64 would arrive as -1 and become the
   text of a negative number. */
#define DTL_DECLARE_SET_FROM_UINT64( aName )                                  \
    stlStatus aName( stlUInt64              aInteger,                         \
                     stlInt64               aPrecision,                       \
                     stlInt64               aScale,                           \
                     dtlStringLengthUnit    aStringUnit,                      \
                     dtlIntervalIndicator   aIntervalIndicator,               \
                     stlInt64               aAvailableSize,                   \
                     dtlDataValue         * aValue,                           \
                     stlBool              * aSuccessWithInfo,                 \
                     dtlFuncVector        * aVectorFunc,                      \
                     void                 * aVectorArg,                       \
                     stlErrorStack        * aErrorStack )

/* Has the same tail as the integer form after its first argument, from aPrecision to aErrorStack,
   which lets the dispatch functions pass it on unchanged. */
#define DTL_DECLARE_SET_FROM_REAL( aName )                                    \
    stlStatus aName( stlFloat64             aReal,                            \
                     stlInt64               aPrecision,                       \
                     stlInt64               aScale,                           \
                     dtlStringLengthUnit    aStringUnit,                      \
                     dtlIntervalIndicator   aIntervalIndicator,               \
                     stlInt64               aAvailableSize,                   \
                     dtlDataValue         * aValue,                           \
                     stlBool              * aSuccessWithInfo,                 \
                     dtlFuncVector        * aVectorFunc,                      \
                     void                 * aVectorArg,                       \
                     stlErrorStack        * aErrorStack )

/* Wide text: the encoding first, the length in bytes, one vector. */
#define DTL_DECLARE_SET_FROM_WCHAR_STRING( aName )                            \
    stlStatus aName( dtlUnicodeEncoding     aEncoding,                        \
                     const void           * aString,                          \
                     stlInt64               aStringLength,                    \
                     stlInt64               aPrecision,                       \
                     stlInt64               aScale,                           \
                     dtlStringLengthUnit    aStringUnit,                      \
                     dtlIntervalIndicator   aIntervalIndicator,               \
                     stlInt64               aAvailableSize,                   \
                     dtlDataValue         * aValue,                           \
                     stlBool              * aSuccessWithInfo,                 \
                     dtlFuncVector        * aVectorFunc,                      \
                     void                 * aVectorArg,                       \
                     stlErrorStack        * aErrorStack )

/* BOOLEAN has no setter from a floating-point number, so code that works over several types must
   not assume that each type offers all source kinds. */
DTL_DECLARE_SET_FROM_STRING( dtlBooleanSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlBooleanSetValueFromInteger );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlBooleanSetValueFromWCharString );

DTL_DECLARE_SET_FROM_STRING( dtlSmallIntSetValueFromString );
/* The number arrives in 64 bits, which is wider than the target, so it can hold values that the
   type cannot represent. Look at the returned status before using aValue. */
DTL_DECLARE_SET_FROM_INTEGER( dtlSmallIntSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlSmallIntSetValueFromReal );

DTL_DECLARE_SET_FROM_STRING( dtlIntegerSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlIntegerSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlIntegerSetValueFromReal );

DTL_DECLARE_SET_FROM_STRING( dtlBigIntSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlBigIntSetValueFromInteger );
/* A double holds 53 significant bits, so large integers lose their last digits before they get
   here: 9007199254740993 becomes 9007199254740992. Take the integer setter when the source is an
   integer. */
DTL_DECLARE_SET_FROM_REAL( dtlBigIntSetValueFromReal );

DTL_DECLARE_SET_FROM_STRING( dtlRealSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlRealSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlRealSetValueFromReal );

DTL_DECLARE_SET_FROM_STRING( dtlDoubleSetValueFromString );
/* The same limit holds in this direction: integers beyond 2 to the power 53 are not all
   representable as a double, so the stored value can differ from aInteger. */
DTL_DECLARE_SET_FROM_INTEGER( dtlDoubleSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlDoubleSetValueFromReal );

DTL_DECLARE_SET_FROM_STRING( dtlCharSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlCharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlCharSetValueFromReal );
/* Same signature as dtlCharSetValueFromString, so just the name tells the two apart and the
   compiler accepts either. Blank padding changes the length of the value: "ab" in a CHAR(5) is
   five characters padded and two without. */
DTL_DECLARE_SET_FROM_STRING( dtlCharSetValueFromStringWithoutPaddNull );
DTL_DECLARE_SET_FROM_INTEGER( dtlCharSetValueFromIntegerWithoutPaddNull );
DTL_DECLARE_SET_FROM_REAL( dtlCharSetValueFromRealWithoutPaddNull );
/* For wide text, CHAR has just the form without padding. A caller that needs the padded value has
   to add the blanks or take the route over dtlCharSetValueFromString. */
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlCharSetValueFromWCharStringWithoutPaddNull );

DTL_DECLARE_SET_FROM_STRING( dtlVarcharSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlVarcharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlVarcharSetValueFromReal );
/* The length is in bytes and not in characters: "abc" is 6 in UTF-16 and 12 in UTF-32. Passing a
   character count would cut the text short. */
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlVarcharSetValueFromWCharString );

DTL_DECLARE_SET_FROM_STRING( dtlLongvarcharSetValueFromString );
DTL_DECLARE_SET_FROM_INTEGER( dtlLongvarcharSetValueFromInteger );
DTL_DECLARE_SET_FROM_REAL( dtlLongvarcharSetValueFromReal );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlLongvarcharSetValueFromWCharString );

/* The binary types and ROWID have setters from text alone, none from integers or reals. */
DTL_DECLARE_SET_FROM_STRING( dtlBinarySetValueFromString );
DTL_DECLARE_SET_FROM_STRING( dtlBinarySetValueFromStringWithoutPaddNull );
/* As with CHAR, the fixed-length binary type takes wide text in the form without padding; the two
   varying types below have a single form for each kind of text. */
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlBinarySetValueFromWCharStringWithoutPaddNull );
DTL_DECLARE_SET_FROM_STRING( dtlVarbinarySetValueFromString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlVarbinarySetValueFromWCharString );
DTL_DECLARE_SET_FROM_STRING( dtlLongvarbinarySetValueFromString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlLongvarbinarySetValueFromWCharString );

/* Builds a ROWID from its text; dtlRowIdSetValueFromRowIdInfo and dtlRowIdSetValueFromGridInfo
   build one from its numeric parts. */
DTL_DECLARE_SET_FROM_STRING( dtlRowIdSetValueFromString );
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlRowIdSetValueFromWCharString );

/* Unsigned 64-bit integers as character text (no blanks added). */
DTL_DECLARE_SET_FROM_UINT64( dtlVarcharSetValueFromUInt64Integer );
/* Keeps the argument list of the signed setters apart from the first parameter. In C a signed
   value passed here is converted silently, so -1 would become 18446744073709551615. */
DTL_DECLARE_SET_FROM_UINT64( dtlCharSetValueFromUInt64IntegerWithoutPaddNull );
DTL_DECLARE_SET_FROM_UINT64( dtlLongvarcharSetValueFromUInt64Integer );

/*
 * Catalogue checks
 */
stlStatus dtlIsStaticType( dtlDataType aType, stlBool * aIsStatic, stlErrorStack * aErrorStack );
/* Returns the size directly and takes no error stack, so it has no way to explain a failure. Check
   the type description first with dtlVaildateDataTypeInfo if it comes from outside. */
stlInt32  dtlGetDisplaySize( dtlDataType            aType,
                             stlInt64               aPrecision,
                             stlInt64               aScale,
                             dtlIntervalIndicator   aIntervalIndicator,
                             dtlFuncVector        * aVectorFunc,
                             void                 * aVectorArg );
/* Belongs before the dispatch functions for a description that was not built by the program
   itself, because those take the type id as it is. It needs no value and no vector. */
stlStatus dtlVaildateDataTypeInfo( dtlDataType            aType,
                                   stlInt64               aPrecision,
                                   stlInt64               aScale,
                                   dtlStringLengthUnit    aStringUnit,
                                   dtlIntervalIndicator   aIntervalIndicator,
                                   stlErrorStack        * aErrorStack );
/* Takes the record as const and answers with a plain stlBool, so it leaves the record unchanged
   and pushes no error; a caller that wants one must push its own. */
stlBool   dtlIsValidDataValue( const dtlDataValue * aValue );
/* Two separate answers: the status says whether the check ran, aIsValid what it found. Testing the
   status alone would let an invalid value through. */
stlStatus dtlValidateBoolean( stlInt64 aValue, stlBool * aIsValid, stlErrorStack * aErrorStack );
/* The address comes back through aAddr and the status is the return value. aSize is 32-bit, so a
   size kept in stlInt64 must be checked against 2147483647 before the call or it is cut off. */
stlStatus dtlAllocMem( dtlAllocator * aAllocator, stlInt32 aSize, void ** aAddr );

/*
 * BOOLEAN constants and ROWID builders
 */
extern const dtlBooleanType dtlTrueValue;
/* The raw BOOLEAN value; dtlBooleanTrue and dtlBooleanFalse are complete value records. Which one
   to use depends on whether a function takes a dtlBooleanType or a dtlDataValue. */
extern const dtlBooleanType dtlFalseValue;
/* A shared constant: it must not be the target of a setter. Casting the const away and writing to
   it is undefined behaviour in C and would change the constant for all its users. */
extern const dtlDataValue   dtlBooleanTrue;
extern const dtlDataValue   dtlBooleanFalse;
/* The third truth value of SQL. It exists as a record only, as the raw type has constants just for
   true and false. */
extern const dtlDataValue   dtlBooleanNull;

stlStatus dtlRowIdSetValueFromRowIdInfo( stlUInt64      aFirstPart,
                                         stlInt32       aSecondPart,
                                         stlInt32       aThirdPart,
                                         stlInt32       aFourthPart,
                                         dtlDataValue * aValue );
/* The signature is the same as that of dtlRowIdSetValueFromRowIdInfo, so the compiler cannot tell
   when the wrong builder is called. The three stlInt32 parts can be swapped unnoticed as well, so
   keep to the order of the parameters. */
stlStatus dtlRowIdSetValueFromGridInfo( stlUInt64      aFirstPart,
                                        stlInt32       aSecondPart,
                                        stlInt32       aThirdPart,
                                        stlInt32       aFourthPart,
                                        dtlDataValue * aValue );

/*
 * Numbers as text
 */
stlStatus dtlGetIntegerFromString( const stlChar * aString,
                                   stlInt32        aStringLength,
                                   stlInt64      * aResult,
                                   stlErrorStack * aErrorStack );
/* The length is stlInt32 here, while the setters pass stlInt64. Check a longer length before
   narrowing it, because C cuts it without an error. */
stlStatus dtlGetIntegerFromStringWithoutRound( const stlChar * aString,
                                               stlInt32        aStringLength,
                                               stlInt64      * aResult,
                                               stlErrorStack * aErrorStack );

/* Returns nothing, so the answer is in aIsValid alone. No length is passed, so the text must end
   with a NUL, unlike the text for dtlGetIntegerFromString. */
void      dtlValidateFloat( const stlChar * aString, stlBool * aIsValid, stlErrorStack * aErrorStack );
stlStatus dtlGetValidNumberLengthFromFloat64( const stlFloat64 * aValue,
                                              stlInt64         * aLength,
                                              stlErrorStack    * aErrorStack );
/* A separate function for floats because widening would show digits the float never had: 0.1 as a
   float is 0.10000000149011612 as a double, while at 6 digits it is plainly 0.1. */
stlStatus dtlGetValidNumberLengthFromFloat32( const stlFloat32 * aValue,
                                              stlInt64         * aLength,
                                              stlErrorStack    * aErrorStack );
/* Gives the lengths of the plain form and of the form with an exponent in one call, so a caller
   can choose the form by the room it has. For 1 followed by 20 zeros the plain form takes 21
   characters, 1E+20 takes 5. */
stlStatus dtlGetStringLengthFromFloat64( const stlFloat64 * aValue,
                                         stlInt64         * aMinLength,
                                         stlInt64         * aPlainLength,
                                         stlInt64         * aExponentLength,
                                         stlErrorStack    * aErrorStack );
stlStatus dtlGetStringLengthFromFloat32( const stlFloat32 * aValue,
                                         stlInt64         * aMinLength,
                                         stlInt64         * aPlainLength,
                                         stlInt64         * aExponentLength,
                                         stlErrorStack    * aErrorStack );

/* A finite non-zero value as m x 10^E, m of N significant digits without trailing zeros. */
#define DTL_FLOAT_MAX_DIGITS         15
/* The digits that tell every double from its neighbours (9 tell every float). */
#define DTL_FLOAT_ROUND_TRIP_DIGITS  17
/* For 1234.5 the digits are "12345", N is 5, E is -1 and X is 3. For 1200 the trailing zeros go
   into the exponent: digits "12", N is 2, E is 2 and X is 3. */
typedef struct dtlFloatDigits
{
    /* The sign is kept apart, so mDigits holds digits only and a writer has to put the minus in
       front itself and count it in the length. */
    stlBool  mIsNegative;
    /* Sized for the round-trip form, the longest one, with one more character for the end of the
       string; the forms with 15 and 6 digits fit as well. */
    stlChar  mDigits[DTL_FLOAT_ROUND_TRIP_DIGITS + 1];
    stlInt32 mDigitCount;      /* N */
    stlInt32 mExponent;        /* E: exponent of the last digit */
    /* Follows from the other two: X = E + N - 1. For 1234.5 that is -1 + 5 - 1 = 3. Code that
       drops or rounds digits must keep all three in step, or the decimal point moves. */
    stlInt32 mSciExponent;     /* X: exponent of the first digit */
} dtlFloatDigits;

/*
 * A DOUBLE (15 digits) or REAL (6 digits) value with its digits made once,
 * for its text lengths and its text alike (the same as the two calls above
 * and the type's ToString give).
 */
typedef struct dtlFloatText
{
    /* Kept beside the digits because zero, NaN and the infinities have none: for them the text has
       to be made from this value. */
    stlFloat64     mValue;
    /* Test this before reading mDigits; when it is false the digits do not describe the value. */
    stlBool        mHasDigits;    /* finite and not zero */
    dtlFloatDigits mDigits;
} dtlFloatText;

/* Cannot fail and fills a structure owned by the caller. With 15 digits, 0.30000000000000004 is
   rounded to 0.3: digits "3", N is 1, E and X are -1. So two different doubles can give the same
   text. */
void      dtlMakeFloat64Text( stlFloat64 aValue, dtlFloatText * aText );
/* Rounds to 6 digits: 16777216 becomes digits "167772" with E 2 and X 7, which reads as 16777200.
   Good for display, not for handing the value on. */
void      dtlMakeFloat32Text( stlFloat32 aValue, dtlFloatText * aText );
/*
 * The same with the fewest digits that read back as the very value (a
 * float's as a float), the nearest of them to it: the text of a value
 * handed to an application, which must not lose it.
 */
void      dtlMakeRoundTripFloat64Text( stlFloat64 aValue, dtlFloatText * aText );
/* Searches for a text that is unique among floats, not among doubles. 16777216 needs 8 digits,
   because 7 give 16777220, another float. For 0.1 one digit is enough, while the double function
   on the widened value would need 17. */
void      dtlMakeRoundTripFloat32Text( stlFloat32 aValue, dtlFloatText * aText );
/* Needs a structure filled by one of the four functions above and does not change it. The number
   of digits is taken from the structure, so it serves the rounded and the round-trip forms alike. */
void      dtlGetStringLengthFromFloatText( const dtlFloatText * aText,
                                           stlInt64           * aMinLength,
                                           stlInt64           * aPlainLength,
                                           stlInt64           * aExponentLength );
/* The last step: make the digits, ask for the lengths, then write the text from the same
   structure, so that length and text agree. Unlike the steps before it this one returns a status,
   since it has to work within aAvailableSize. */
stlStatus dtlFloatTextToString( const dtlFloatText * aText,
                                stlInt64             aAvailableSize,
                                stlChar            * aBuffer,
                                stlInt64           * aLength,
                                stlErrorStack      * aErrorStack );

/*
 * The C "%.*G" text of a double, or with aSingle of a float (widened),
 * at the precision that reads back as the very value: 15 (a float: 6)
 * digits, more where those do not tell the value from its neighbours
 * ("0.1", "0.30000000000000004", "1E+20"; "NAN", "INF", "-INF").  The
 * text is not terminated; the length is returned.
 */
#define DTL_ROUND_TRIP_TEXT_SIZE  25
/* No buffer size is passed, so aText must hold DTL_ROUND_TRIP_TEXT_SIZE bytes. The longest text
   has 24: sign, digit, point, 16 digits and an exponent of 5, as in -2.2250738585072014E-308. Set
   aSingle for a widened float, or 0.1 comes out as 0.10000000149011612. */
stlInt64  dtlRealToRoundTripText( stlFloat64 aValue, stlBool aSingle, stlChar * aText );

/*
 * Binary values as hexadecimal text
 */
stlStatus dtlGetStringFromBinaryString( const stlInt8 * aBinary,
                                        stlInt64        aBinaryLength,
                                        stlInt64        aAvailableSize,
                                        stlChar       * aBuffer,
                                        stlInt64      * aLength,
                                        stlErrorStack * aErrorStack );
/* The way back from dtlGetStringFromBinaryString: two hexadecimal digits give one byte, so "0A1F"
   becomes the 2 bytes 0A and 1F. Source and result therefore have different lengths, and
   aAvailableSize is about the result. */
stlStatus dtlToBinaryStringFromString( const stlChar * aString,
                                       stlInt64        aStringLength,
                                       stlInt64        aAvailableSize,
                                       stlInt8       * aBuffer,
                                       stlInt64      * aLength,
                                       stlErrorStack * aErrorStack );
/* Takes no length, so the text must end with a NUL. The verdict is in aIsValid, and the returned
   status does not replace it. */
stlStatus dtlValidateBitString( const stlChar * aString,
                                stlBool       * aIsValid,
                                stlInt64      * aLength,
                                stlErrorStack * aErrorStack );

/*
 * XA transaction ids: "%ld.%s.%s" (format id, hex gtrid, hex bqual).
 */
stlBool   dtlValidateXid( const XID * aXid );
/* Format id 1 with gtrid bytes 12 34 and bqual byte 01 gives "1.1234.01". The XA standard allows
   64 bytes for each part, so the longest text is 20 characters of a 64-bit number, two points and
   2 * 128 hexadecimal digits: 278, and 279 bytes with the NUL. */
stlStatus dtlXidToString( const XID     * aXid,
                          stlInt32        aBufferSize,
                          stlChar       * aBuffer,
                          stlErrorStack * aErrorStack );
/* The points separate the parts without doubt, since neither a decimal number nor hexadecimal
   digits contain one. No length is passed, so the text must end with a NUL. */
stlStatus dtlStringToXid( const stlChar * aString, XID * aXid, stlErrorStack * aErrorStack );
/* Use this instead of memcmp on the structures: in an XID only the first gtrid_length +
   bqual_length bytes of the data area count, and the rest may differ between equal ids. */
stlBool   dtlIsEqualXid( const XID * aXid1, const XID * aXid2 );

/*
 * Layer initialisation and the built-in vector
 */
#define DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE  2088

/* DATE carries a time of day down to the second but no fraction, so it is not just a calendar day;
   the other four formats have one. */
#define DTL_DATE_FORMAT                     "SYYYY-MM-DD HH24:MI:SS"
/* FF6 stands for six fraction digits, which is microseconds: one microsecond is written .000001. */
#define DTL_TIME_FORMAT                     "HH24:MI:SS.FF6"
/* TZH:TZM are the hours and minutes of the GMT offset. 32400 seconds are 9 hours, written +09:00;
   the limit of 50400 seconds is 14:00 in either direction. */
#define DTL_TIME_WITH_TIME_ZONE_FORMAT      "HH24:MI:SS.FF6 TZH:TZM"
#define DTL_TIMESTAMP_FORMAT                "SYYYY-MM-DD HH24:MI:SS.FF6"
#define DTL_TIMESTAMP_WITH_TIME_ZONE_FORMAT "SYYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM"

/* One pointer for each of the five format strings above, in the same order. They are writable and
   shared by the whole process, so replacing one affects all its users. */
extern dtlDateTimeFormatInfo * gDtlNLSDateFormatInfoForODBC;
extern dtlDateTimeFormatInfo * gDtlNLSTimeFormatInfoForODBC;
extern dtlDateTimeFormatInfo * gDtlNLSTimeWithTimeZoneFormatInfoForODBC;
extern dtlDateTimeFormatInfo * gDtlNLSTimestampFormatInfoForODBC;
extern dtlDateTimeFormatInfo * gDtlNLSTimestampWithTimeZoneFormatInfoForODBC;

/* Not const and shared: a change to it reaches every caller that passes it as its vector. */
extern dtlFuncVector gDtlNoNLSVector;

/* GMT offset the built-in vector reports: nine hours east. */
#define DTL_NO_NLS_GMT_OFFSET  32400

stlStatus dtlInitialize();
/* Takes an error stack, which dtlInitialize does not, so a caller of this one can learn why
   initialisation failed. */
stlStatus dtlInitializeForInternal( stlErrorStack * aErrorStack );
stlStatus dtlTerminate();
/* Has neither arguments nor a result, so it can work on global state only and cannot report a
   failure. Do not call it while other threads use the built-in vector. */
void      dtlSetNoNLSVector();

/* aArgs is the aVectorArg of the call that uses the vector. The signature has to stay as it is,
   since the vector's users call through function pointers. */
dtlCharacterSetID       dtlGetCharSetIDFuncNoNLS( void * aArgs );
stlInt32                dtlGetGMTOffsetFuncNoNLS( void * aArgs );
/* The new address comes back through aAddr. Use that one afterwards and not an older copy of the
   pointer, which a reallocation can leave dangling. */
stlStatus               dtlReallocLongVaryingMemFuncNoNLS( void          * aArgs,
                                                           stlInt32        aAllocSize,
                                                           void         ** aAddr,
                                                           stlErrorStack * aErrorStack );
/* Takes the value record instead of an address. Read the buffer address from the record again
   after the call, because a pointer taken before it may no longer be valid. */
stlStatus               dtlReallocAndMoveLongVaryingMemFuncNoNLS( void          * aArgs,
                                                                  dtlDataValue  * aDataValue,
                                                                  stlInt32        aAllocSize,
                                                                  stlErrorStack * aErrorStack );
/* The formats are offered in pairs, as text and as dtlDateTimeFormatInfo. Both halves of a pair
   must describe the same format, or a value written with one could not be read with the other. */
stlChar               * dtlGetDateFormatStringFuncNoNLS( void * aArgs );
dtlDateTimeFormatInfo * dtlGetDateFormatInfoFuncNoNLS( void * aArgs );
stlChar               * dtlGetTimeFormatStringFuncNoNLS( void * aArgs );
dtlDateTimeFormatInfo * dtlGetTimeFormatInfoFuncNoNLS( void * aArgs );
/* The types with a time zone have their own pair, because their formats end in TZH:TZM; the format
   of plain TIME would lose the offset. */
stlChar               * dtlGetTimeWithTimeZoneFormatStringFuncNoNLS( void * aArgs );
dtlDateTimeFormatInfo * dtlGetTimeWithTimeZoneFormatInfoFuncNoNLS( void * aArgs );
stlChar               * dtlGetTimestampFormatStringFuncNoNLS( void * aArgs );
dtlDateTimeFormatInfo * dtlGetTimestampFormatInfoFuncNoNLS( void * aArgs );
stlChar               * dtlGetTimestampWithTimeZoneFormatStringFuncNoNLS( void * aArgs );
/* Like the other format functions it has no error stack and returns a bare pointer, so it cannot
   explain a failure. */
dtlDateTimeFormatInfo * dtlGetTimestampWithTimeZoneFormatInfoFuncNoNLS( void * aArgs );

#endif /* _DTL_DATA_TYPE_H_ */
