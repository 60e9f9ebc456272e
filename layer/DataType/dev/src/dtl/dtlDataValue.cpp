/*
 * dtlDataValue.cpp: dispatch over the per-type operation tables and the
 * one-call setters.
 */
#include <dtd.h>

/* Every dispatcher answers exactly success or failure. */
#define DTL_STATUS( aCall )  ( ( (aCall) == STL_SUCCESS ) ? STL_SUCCESS : STL_FAILURE )

/*
 * Type ids and encodings may come from a server's description: they are
 * checked before they index a table.
 */
static stlBool dtlIsValidSlot( dtlDataType aType, dtlUnicodeEncoding aEncoding, stlErrorStack * aErrorStack )
{
    // The upper bound protects all the tables with one entry per type. The number is reported
    // because dtlDataTypeName has no entry for it.
    if( aType >= DTL_TYPE_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_TYPE_OUT_OF_RANGE, NULL, aErrorStack,
                      (stlInt32)aType, 0, DTL_TYPE_MAX - 1 );
        return STL_FALSE;
    }
    // Checked at both ends because the encoding takes part in the index of the wide-character
    // tables. It is reported as an internal error that names this function, unlike a bad type id,
    // which has its own code.
    if( ( aEncoding < 0 ) || ( aEncoding >= DTL_UNICODE_MAX ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtlIsValidSlot()" );
        return STL_FALSE;
    }
    return STL_TRUE;
}

// Returns from the function that uses it, and expects a parameter named aErrorStack there. It has
// to stand before the table lookup it guards. The do and while wrapper makes it a single
// statement, so it also works under an if without braces.
#define DTL_CHECK_SLOT( aType, aEncoding )                                    \
    do {                                                                      \
        if( !dtlIsValidSlot( (aType), (aEncoding), aErrorStack ) )            \
        {                                                                     \
            return STL_FAILURE;                                               \
        }                                                                     \
    } while( 0 )

// Asks the type's own routine how many bytes a value with the given precision and length unit
// needs. Call it before allocating the storage that goes into mValue. Encoding 0 is passed to the
// check as a filler, since this table is indexed by type alone.
stlStatus dtlGetDataValueBufferSize( dtlDataType           aType,
                                     stlInt64              aPrecision,
                                     dtlStringLengthUnit   aStringUnit,
                                     stlInt64            * aBufferSize,
                                     dtlFuncVector       * aVectorFunc,
                                     void                * aVectorArg,
                                     stlErrorStack       * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    // Whatever the routine answers other than STL_SUCCESS becomes STL_FAILURE, so callers can
    // compare with either constant.
    return DTL_STATUS( dtdGetLengthFuncList[aType]( aPrecision, aStringUnit, aBufferSize,
                                                    aVectorFunc, aVectorArg, aErrorStack ) );
}

// Sizes the buffer for one particular string rather than for the declared maximum. It takes the
// text with an explicit length, and should be given the same text, precision, scale and vector as
// the dtlSetValueFromString call that follows, so that the size matches what is then stored.
stlStatus dtlGetDataValueBufferSizeFromString( dtlDataType           aType,
                                               stlInt64              aPrecision,
                                               stlInt64              aScale,
                                               dtlStringLengthUnit   aStringUnit,
                                               const stlChar       * aString,
                                               stlInt64              aStringLength,
                                               stlInt64            * aBufferSize,
                                               dtlFuncVector       * aVectorFunc,
                                               void                * aVectorArg,
                                               stlErrorStack       * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    return DTL_STATUS( dtdGetLengthFromStringFuncList[aType]( aPrecision, aScale, aStringUnit, aString,
                                                              aStringLength, aBufferSize, aVectorFunc,
                                                              aVectorArg, aErrorStack ) );
}

// Sizes the buffer for one integer. The integer comes after precision and scale here but before
// them in dtlSetValueFromInteger; all three are stlInt64, so the compiler will not notice a
// mix-up.
stlStatus dtlGetDataValueBufferSizeFromInteger( dtlDataType     aType,
                                                stlInt64        aPrecision,
                                                stlInt64        aScale,
                                                stlInt64        aInteger,
                                                stlInt64      * aBufferSize,
                                                stlErrorStack * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    return DTL_STATUS( dtdGetLengthFromIntegerFuncList[aType]( aPrecision, aScale, aInteger, aBufferSize,
                                                               aErrorStack ) );
}

// The floating-point counterpart, with the number ahead of precision and scale, as in
// dtlSetValueFromReal. No vector is passed, so the size cannot depend on session formats.
stlStatus dtlGetDataValueBufferSizeFromReal( dtlDataType     aType,
                                             stlFloat64      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64      * aBufferSize,
                                             stlErrorStack * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    return DTL_STATUS( dtdGetLengthFromRealFuncList[aType]( aReal, aPrecision, aScale, aBufferSize, aErrorStack ) );
}

// Converts text to a value of the given type through the per-type table. It takes two vectors, one
// for the side the string comes from and one for the side the value goes to; passing them in the
// wrong order compiles without complaint. The caller supplies aValue with its storage attached and
// states the room in aAvailableSize. Two results come back: the status, and *aSuccessWithInfo for
// a conversion that succeeded with something to report.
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
                                 stlErrorStack        * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    // The type id is consumed by the lookup and not handed on, so a table entry has to know its
    // own type. Every routine in the table shares this one signature, even where a type has no use
    // for a length unit or an interval indicator.
    return DTL_STATUS( dtdSetValueFromStringFuncList[aType]( aString, aStringLength, aPrecision, aScale,
                                                             aStringUnit, aIntervalIndicator, aAvailableSize,
                                                             aValue, aSuccessWithInfo, aSourceVectorFunc,
                                                             aSourceVectorArg, aDestVectorFunc, aDestVectorArg,
                                                             aErrorStack ) );
}

// Converts a signed 64-bit integer to any type. Source and target share one vector here, since an
// integer, unlike a string, brings no format or character set of its own. Larger unsigned values
// have their own setters at the end of the file.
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
                                  stlErrorStack        * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    // The slot check has already ruled out ids beyond the table, so the indexed call needs no
    // further test.
    return DTL_STATUS( dtdSetValueFromIntegerFuncList[aType]( aInteger, aPrecision, aScale, aStringUnit,
                                                              aIntervalIndicator, aAvailableSize, aValue,
                                                              aSuccessWithInfo, aVectorFunc, aVectorArg,
                                                              aErrorStack ) );
}

// Converts a double to any type. It has the same shape as dtlSetValueFromInteger apart from the
// first operand, and an integer argument would be converted to double silently, losing exactness
// beyond 2 to the power of 53.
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
                               stlErrorStack        * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    return DTL_STATUS( dtdSetValueFromRealFuncList[aType]( aReal, aPrecision, aScale, aStringUnit,
                                                           aIntervalIndicator, aAvailableSize, aValue,
                                                           aSuccessWithInfo, aVectorFunc, aVectorArg,
                                                           aErrorStack ) );
}

// Reads the string of a typed literal into a datetime value. It has neither an available size nor
// a with-info flag, so the room has to be judged from aValue and a literal either converts or
// fails. The check admits every catalogue type, not just datetimes, so the table needs an entry
// for each id.
stlStatus dtlSetDateTimeValueFromTypedLiteral( dtlDataType     aType,
                                               const stlChar * aString,
                                               stlInt64        aStringLength,
                                               stlInt64        aPrecision,
                                               dtlDataValue  * aValue,
                                               dtlFuncVector * aVectorFunc,
                                               void          * aVectorArg,
                                               stlErrorStack * aErrorStack )
{
    DTL_CHECK_SLOT( aType, 0 );
    return DTL_STATUS( dtdDateTimeSetValueFromTypedLiteralFuncList[aType]( aString, aStringLength, aPrecision,
                                                                           aValue, aVectorFunc, aVectorArg,
                                                                           aErrorStack ) );
}

// Converts the raw image at aValue in place between byte orders. Being its own inverse in effect,
// it must run exactly once for each value received; a second run would undo the first.
stlStatus dtlReverseByteOrderValue( dtlDataType     aType,
                                    void          * aValue,
                                    stlBool         aIsSameEndian,
                                    stlErrorStack * aErrorStack )
{
    // Tested before the type check, so between machines of equal byte order the call costs nothing
    // and an unknown type id goes unreported.
    if( aIsSameEndian )
    {
        return STL_SUCCESS;
    }
    DTL_CHECK_SLOT( aType, 0 );
    // The flag is passed as a constant because the equal case has returned above.
    return DTL_STATUS( dtdReverseByteOrderFuncList[aType]( aValue, STL_FALSE, aErrorStack ) );
}

// Takes the type from the value itself, so aValue must not be NULL and its mType must be set, for
// instance by dtlInitDataValue. Text goes to aBuffer, limited by aAvailableSize, and its length to
// *aLength; dtlGetDisplaySize gives a suitable size for most types.
stlStatus dtlToStringDataValue( dtlDataValue  * aValue,
                                stlInt64        aPrecision,
                                stlInt64        aScale,
                                stlInt64        aAvailableSize,
                                void          * aBuffer,
                                stlInt64      * aLength,
                                dtlFuncVector * aVectorFunc,
                                void          * aVectorArg,
                                stlErrorStack * aErrorStack )
{
    // A value may have been filled from received data, so its type is checked like a type passed
    // by hand.
    DTL_CHECK_SLOT( aValue->mType, 0 );
    return DTL_STATUS( dtdToStringFuncList[aValue->mType]( aValue, aPrecision, aScale, aAvailableSize, aBuffer,
                                                           aLength, aVectorFunc, aVectorArg, aErrorStack ) );
}

// Takes the same arguments as dtlToStringDataValue and differs only in the table it indexes, so a
// caller can switch between the two policies on buffer space without other changes. Both tables
// need an entry whenever a type is added.
stlStatus dtlToStringForAvailableSizeDataValue( dtlDataValue  * aValue,
                                                stlInt64        aPrecision,
                                                stlInt64        aScale,
                                                stlInt64        aAvailableSize,
                                                void          * aBuffer,
                                                stlInt64      * aLength,
                                                dtlFuncVector * aVectorFunc,
                                                void          * aVectorArg,
                                                stlErrorStack * aErrorStack )
{
    DTL_CHECK_SLOT( aValue->mType, 0 );
    return DTL_STATUS( dtdToStringForAvailableSizeFuncList[aValue->mType]( aValue, aPrecision, aScale,
                                                                           aAvailableSize, aBuffer, aLength,
                                                                           aVectorFunc, aVectorArg,
                                                                           aErrorStack ) );
}

// The wide-character form of dtlToStringDataValue. The routine depends on type and encoding
// together, since the width and byte order of the output units differ between Unicode encodings.
stlStatus dtlToWCharStringDataValue( dtlUnicodeEncoding   aEncoding,
                                     dtlDataValue       * aValue,
                                     stlInt64             aPrecision,
                                     stlInt64             aScale,
                                     stlInt64             aAvailableSize,
                                     void               * aBuffer,
                                     stlInt64           * aLength,
                                     dtlFuncVector      * aVectorFunc,
                                     void               * aVectorArg,
                                     stlErrorStack      * aErrorStack )
{
    // Both parts are checked here, unlike in the narrow dispatchers. DTD_WCHAR_SLOT folds them
    // into one flat index, so a bad encoding alone could select a wrong entry or one outside the
    // table.
    DTL_CHECK_SLOT( aValue->mType, aEncoding );
    return DTL_STATUS( dtdToWCharStringFuncList[DTD_WCHAR_SLOT( aValue->mType, aEncoding )](
                           aValue, aPrecision, aScale, aAvailableSize, aBuffer, aLength,
                           aVectorFunc, aVectorArg, aErrorStack ) );
}

// Turns raw bytes into wide text without a dtlDataValue around them. No type takes part in the
// choice, so the encoding by itself is the index.
stlStatus dtlGetWCharStringFromBinaryString( dtlUnicodeEncoding   aEncoding,
                                             const stlInt8      * aBinary,
                                             stlInt64             aBinaryLength,
                                             stlInt64             aAvailableSize,
                                             void               * aBuffer,
                                             stlInt64           * aLength,
                                             stlErrorStack      * aErrorStack )
{
    // Type 0 is a filler that passes the type test; the encoding is what is being checked.
    DTL_CHECK_SLOT( 0, aEncoding );
    return DTL_STATUS( dtdGetWCharStringFromBinaryStringFuncList[aEncoding]( aBinary, aBinaryLength,
                                                                             aAvailableSize, aBuffer, aLength,
                                                                             aErrorStack ) );
}


/*
 * One-call setters
 */

DTL_DECLARE_SET_FROM_STRING( dtlBooleanSetValueFromString )
{
    // The macro in the declaration supplies the parameter list, which is where the names used here
    // come from. The target routine is fixed, so no table is indexed and no slot check is needed.
    // The routine's status is returned as it is, without the DTL_STATUS folding of the
    // dispatchers; this holds for the other direct setters below too.
    return dtdBooleanSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// Precision and scale are forwarded for the sake of the common signature; the catalogue fixes them
// at 15 binary digits and 0 for this type.
DTL_DECLARE_SET_FROM_STRING( dtlSmallIntSetValueFromString )
{
    return dtdSmallIntSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The catalogue allows this type a single precision, 31 binary digits, and a scale of 0. Unlike
// dtlIntegerSetValueFromInteger, this setter passes the caller's with-info flag straight through.
DTL_DECLARE_SET_FROM_STRING( dtlIntegerSetValueFromString )
{
    return dtdIntegerSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// As for the smaller integers, with 63 binary digits. The value image is 8 bytes by
// dtlDataTypeMaxBufferSize, which is the room the caller has to offer.
DTL_DECLARE_SET_FROM_STRING( dtlBigIntSetValueFromString )
{
    return dtdBigIntSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The image takes 4 bytes, and the catalogue gives 23 binary digits and no scale. Text with more
// digits than that cannot be held exactly.
DTL_DECLARE_SET_FROM_STRING( dtlRealSetValueFromString )
{
    return dtdRealSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The image takes 8 bytes with 52 binary digits. Decimal fractions such as 0.1 have no exact
// binary form, so the text read back may differ from the text given.
DTL_DECLARE_SET_FROM_STRING( dtlDoubleSetValueFromString )
{
    return dtdDoubleSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The length unit matters here: CHAR(10) counted in characters can need up to 40 bytes at the four
// bytes a character that the size table allows. Callers that do not want the fixed-length form
// have dtlCharSetValueFromStringWithoutPaddNull below.
DTL_DECLARE_SET_FROM_STRING( dtlCharSetValueFromString )
{
    return dtdCharSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// Same arguments as for CHAR, with a declared length of up to 4000 instead of 2000, so the buffer
// may have to hold 16000 bytes.
DTL_DECLARE_SET_FROM_STRING( dtlVarcharSetValueFromString )
{
    return dtdVarcharSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The declared length of this type is the constant 104857600, so what a given call can store is
// bounded in practice by the storage behind aValue and by aAvailableSize.
DTL_DECLARE_SET_FROM_STRING( dtlLongvarcharSetValueFromString )
{
    return dtdLongvarcharSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// Lengths are bytes, up to 2000, and the domain table has no length unit for binaries, so
// aStringUnit is there for the shared signature. If the text is hexadecimal, two characters make
// one byte.
DTL_DECLARE_SET_FROM_STRING( dtlBinarySetValueFromString )
{
    return dtdBinarySetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The variable-length counterpart, with up to 4000 bytes. The size table allows one byte more,
// 4001, so take the buffer size from there and not from the declared length.
DTL_DECLARE_SET_FROM_STRING( dtlVarbinarySetValueFromString )
{
    return dtdVarbinarySetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// As with the long character type, the declared length is one fixed number, so aAvailableSize is
// what reflects the real room.
DTL_DECLARE_SET_FROM_STRING( dtlLongvarbinarySetValueFromString )
{
    return dtdLongvarbinarySetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The image has a fixed 16 bytes, and ROWID has no precision, scale or length unit in the
// catalogue; these arguments are merely passed along.
DTL_DECLARE_SET_FROM_STRING( dtlRowIdSetValueFromString )
{
    return dtdRowIdSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// Has the same parameter list as dtlCharSetValueFromString but a different routine behind it, so
// swapping the two names compiles and changes the stored value. The generic dtlSetValueFromString
// cannot express this choice, as it has no argument for it.
DTL_DECLARE_SET_FROM_STRING( dtlCharSetValueFromStringWithoutPaddNull )
{
    return dtdCharSetValueFromStringWithoutPaddNull( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The binary version of the same choice. Its wide-character counterpart further down gets there by
// another way, through the VARBINARY entry of the table.
DTL_DECLARE_SET_FROM_STRING( dtlBinarySetValueFromStringWithoutPaddNull )
{
    return dtdBinarySetValueFromStringWithoutPaddNull( aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
               aAvailableSize, aValue, aSuccessWithInfo, aSourceVectorFunc, aSourceVectorArg,
               aDestVectorFunc, aDestVectorArg, aErrorStack );
}


// The integer setters take one vector, where the string setters take a source and a target.
// dtlValidateBoolean is not called here, so the wrapper itself does not restrict aInteger to 0 and
// 1.
DTL_DECLARE_SET_FROM_INTEGER( dtlBooleanSetValueFromInteger )
{
    return dtdBooleanSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The source is 64 bits wide and the target 16, so values outside -32768 to 32767 cannot be
// represented. The wrapper makes no range test; the caller must look at the returned status before
// using aValue.
DTL_DECLARE_SET_FROM_INTEGER( dtlSmallIntSetValueFromInteger )
{
    return dtdSmallIntSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Source and target have the same range, so every input is representable.
DTL_DECLARE_SET_FROM_INTEGER( dtlBigIntSetValueFromInteger )
{
    return dtdBigIntSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// A REAL has 24 significant bits counting the implied one, so integers beyond 16777216 are not all
// representable; 16777217, for instance, is not.
DTL_DECLARE_SET_FROM_INTEGER( dtlRealSetValueFromInteger )
{
    return dtdRealSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Integers are exact up to 9007199254740992 (2 to the power of 53); larger ones may have to be
// rounded.
DTL_DECLARE_SET_FROM_INTEGER( dtlDoubleSetValueFromInteger )
{
    return dtdDoubleSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The text of a signed 64-bit integer takes at most 20 characters, so a declared length of 20
// holds them all, and a shorter one depends on the value.
DTL_DECLARE_SET_FROM_INTEGER( dtlCharSetValueFromInteger )
{
    return dtdCharSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The same text as for CHAR but for a variable-length target, so the final mLength, not the
// declared length, tells how much was stored.
DTL_DECLARE_SET_FROM_INTEGER( dtlVarcharSetValueFromInteger )
{
    return dtdVarcharSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// At most 20 characters are needed here too, far below the declared length of the type, so only
// the offered buffer can be too small.
DTL_DECLARE_SET_FROM_INTEGER( dtlLongvarcharSetValueFromInteger )
{
    return dtdLongvarcharSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The integer form of the CHAR setter that uses a separate routine.
// dtlCharSetValueFromUInt64IntegerWithoutPaddNull is its partner for unsigned values.
DTL_DECLARE_SET_FROM_INTEGER( dtlCharSetValueFromIntegerWithoutPaddNull )
{
    return dtdCharSetValueFromIntegerWithoutPaddNull( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// A double reaches far beyond 16 bits and may have a fraction, so unlike the integer source this
// one can miss the target in two ways. The status has to be checked before the value is used.
DTL_DECLARE_SET_FROM_REAL( dtlSmallIntSetValueFromReal )
{
    return dtdSmallIntSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Every 32-bit integer has an exact double, so a value that was an integer to begin with arrives
// here unchanged.
DTL_DECLARE_SET_FROM_REAL( dtlIntegerSetValueFromReal )
{
    return dtdIntegerSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Doubles beyond 2 to the power of 53 are spaced more than 1 apart, so a large BIGINT that passed
// through a double may already have lost its low digits before this call. Use the integer setter
// for such values.
DTL_DECLARE_SET_FROM_REAL( dtlBigIntSetValueFromReal )
{
    return dtdBigIntSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Narrows 53 significant bits to 24, so most decimal fractions change slightly, and a magnitude
// above about 3.4E38 has no REAL form.
DTL_DECLARE_SET_FROM_REAL( dtlRealSetValueFromReal )
{
    return dtdRealSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Source and target have the same format, so no digits need be lost.
DTL_DECLARE_SET_FROM_REAL( dtlDoubleSetValueFromReal )
{
    return dtdDoubleSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The length of the text depends on the number, unlike for the integers; the size table allows 22
// characters for a double.
DTL_DECLARE_SET_FROM_REAL( dtlCharSetValueFromReal )
{
    return dtdCharSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Variable-length target for the same text. If the buffer is to be sized per value,
// dtlGetDataValueBufferSizeFromReal takes the same number, precision and scale.
DTL_DECLARE_SET_FROM_REAL( dtlVarcharSetValueFromReal )
{
    return dtdVarcharSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Leaves the choice of room to aAvailableSize, since the fixed declared length of this type says
// nothing about the actual buffer.
DTL_DECLARE_SET_FROM_REAL( dtlLongvarcharSetValueFromReal )
{
    return dtdLongvarcharSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// Completes the set of CHAR setters that go to a separate routine, after those for strings and
// integers.
DTL_DECLARE_SET_FROM_REAL( dtlCharSetValueFromRealWithoutPaddNull )
{
    return dtdCharSetValueFromRealWithoutPaddNull( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize, aValue,
               aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}


// The wide-character setters go through the table, unlike the narrow ones above, because the
// encoding is known only at run time. They take a single vector.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlBooleanSetValueFromWCharString )
{
    // The type is a constant inside the catalogue, so in practice this tests the encoding that the
    // caller supplied. The same applies to the setters that follow.
    DTL_CHECK_SLOT( DTL_TYPE_BOOLEAN, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_BOOLEAN, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// Uses the VARCHAR entry on purpose: a variable-length target is stored without filling up to the
// declared length, which is what is wanted here. Replacing the constant by DTL_TYPE_CHAR would
// select the CHAR routine and lose that.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlCharSetValueFromWCharStringWithoutPaddNull )
{
    DTL_CHECK_SLOT( DTL_TYPE_VARCHAR, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_VARCHAR, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// Makes the same call as the CHAR setter above, so any change to the VARCHAR entry of the table
// affects both.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlVarcharSetValueFromWCharString )
{
    DTL_CHECK_SLOT( DTL_TYPE_VARCHAR, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_VARCHAR, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// The same pattern for the long type. aStringLength should be given in the unit the table routine
// expects, because it is forwarded without conversion between bytes and characters.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlLongvarcharSetValueFromWCharString )
{
    DTL_CHECK_SLOT( DTL_TYPE_LONGVARCHAR, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_LONGVARCHAR, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// The binary twin of that substitution: the VARBINARY entry stands in for BINARY, so the stored
// length follows the input and not the declaration.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlBinarySetValueFromWCharStringWithoutPaddNull )
{
    DTL_CHECK_SLOT( DTL_TYPE_VARBINARY, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_VARBINARY, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// Identical in effect to the BINARY setter above; both depend on the VARBINARY entry for the given
// encoding.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlVarbinarySetValueFromWCharString )
{
    DTL_CHECK_SLOT( DTL_TYPE_VARBINARY, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_VARBINARY, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// Has a table entry of its own, so the long type does not share the 4000-byte declaration limit of
// VARBINARY.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlLongvarbinarySetValueFromWCharString )
{
    DTL_CHECK_SLOT( DTL_TYPE_LONGVARBINARY, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_LONGVARBINARY, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


// A ROWID is a fixed 16-byte image, whatever the encoding of the text; the encoding only decides
// which routine reads the characters.
DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlRowIdSetValueFromWCharString )
{
    DTL_CHECK_SLOT( DTL_TYPE_ROWID, aEncoding );
    return DTL_STATUS( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_ROWID, aEncoding )](
                           aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                           aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) );
}


/*
 * The one setter with a body of its own: it leaves the caller's with-info
 * flag as it was.
 */
DTL_DECLARE_SET_FROM_INTEGER( dtlIntegerSetValueFromInteger )
{
    // The routine needs somewhere to write its flag, so it gets this local one, which is then
    // dropped.
    stlBool sWithInfo = STL_FALSE;

    (void)aSuccessWithInfo;

    // The status is still returned in full. A caller that needs to know about success with
    // information has to use dtlSetValueFromInteger with DTL_TYPE_NATIVE_INTEGER instead.
    return dtdIntegerSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                          aAvailableSize, aValue, &sWithInfo,
                                          aVectorFunc, aVectorArg, aErrorStack );
}

/*
 * Unsigned 64-bit integers as character text: formed first, stored only
 * when it fits; no blanks; the with-info flag is not touched.
 */
static stlStatus dtlStoreUInt64Text( stlUInt64             aInteger,
                                     dtlDataType           aType,
                                     stlInt64              aPrecision,
                                     dtlStringLengthUnit   aStringUnit,
                                     stlInt64              aAvailableSize,
                                     dtlDataValue        * aValue,
                                     stlErrorStack       * aErrorStack )
{
    // The largest unsigned value, 18446744073709551615, has 20 digits, as many characters as the
    // lowest signed one has with its sign, so the size meant for signed text serves here as well.
    stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
    stlInt64 sLength;
    stlBool  sFits;

    // Formed in the local buffer so that the exact length is known before aValue is touched.
    dtdUInt64ToString( aInteger, sText, &sLength );

    // A long value has no declared length worth testing, so aPrecision is ignored and the room
    // alone decides.
    if( aType == DTL_TYPE_LONGVARCHAR )
    {
        sFits = ( sLength <= aAvailableSize );
    }
    else
    {
        // Digits take one byte each in the character text, so one length can be held against both
        // the precision and the byte size, whichever unit the precision is in. 12345 does not fit
        // VARCHAR(4) even with 100 bytes available.
        sFits = ( sLength <= aPrecision ) && ( sLength <= aAvailableSize );
    }

    // On this path aValue keeps its former content and length. Digits are not cut off, since a
    // shortened number would be a different number; the unit selects which length error is pushed.
    if( !sFits )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, dtdLengthErrorCode( aStringUnit ), NULL, aErrorStack );
        return STL_FAILURE;
    }

    // Exactly sLength bytes are copied, with no terminator, so readers must go by mLength. 42
    // stored in CHAR(5) has length 2. mType and mBufferSize stay as the caller set them.
    stlMemmove( aValue->mValue, sText, sLength );
    aValue->mLength = sLength;
    return STL_SUCCESS;
}

// Exists beside the signed setter because values from 9223372036854775808 upwards would turn
// negative in an stlInt64. The arguments cast to void belong to the common signature and have no
// bearing on an integer's digits.
DTL_DECLARE_SET_FROM_UINT64( dtlVarcharSetValueFromUInt64Integer )
{
    (void)aScale; (void)aIntervalIndicator; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;
    return dtlStoreUInt64Text( aInteger, DTL_TYPE_VARCHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

// CHAR takes the same branch as VARCHAR in the helper, which is what leaves the blanks out; the
// type argument serves only to keep it apart from the long type.
DTL_DECLARE_SET_FROM_UINT64( dtlCharSetValueFromUInt64IntegerWithoutPaddNull )
{
    (void)aScale; (void)aIntervalIndicator; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;
    return dtlStoreUInt64Text( aInteger, DTL_TYPE_CHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_UINT64( dtlLongvarcharSetValueFromUInt64Integer )
{
    (void)aScale; (void)aIntervalIndicator; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;
    // With the precision ignored, the room is the sole limit, so the smaller of the caller's
    // figure and the buffer's own capacity is used: with 100 available but a buffer of 10, a
    // 12-digit number is refused. This requires mBufferSize to be set beforehand, as
    // dtlInitDataValue does. The cast gives both operands of STL_MIN the same type.
    return dtlStoreUInt64Text( aInteger, DTL_TYPE_LONGVARCHAR, aPrecision, aStringUnit,
                               STL_MIN( aAvailableSize, (stlInt64)aValue->mBufferSize ), aValue, aErrorStack );
}
