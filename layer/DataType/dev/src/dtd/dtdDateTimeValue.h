/*
 * dtdDateTimeValue.h: the value operations the five datetime types share,
 * and the macro that gives each type its operations on top of them.
 */
#ifndef _DTD_DATE_TIME_VALUE_H_
#define _DTD_DATE_TIME_VALUE_H_ 1

#include <dtfDateTime.h>

/* Size in bytes of the stored image, fixed by the type alone. The same number serves as the room
   needed before storing, the mLength of a stored value, the length demanded when reading one back
   and the answer of each type's GetLengthFromString. That last function ignores its string, so bad
   text is not noticed until the value is set. An id outside the five gets the unzoned size, not an
   error, so this function cannot be used to test a type. */
stlInt64                dtdDateTimeImageSize( dtlDataType aDataType );
/* Result is NULL when the type is not one of the five, and callers must test for that before
   parsing or rendering. The text functions below use the returned format in place and do not
   release it. Both aVectorFunc and its getter for the type are used without a test, so they must
   be set. */
dtlDateTimeFormatInfo * dtdGetDateTimeFormatInfo( dtlDataType     aDataType,
                                                  dtlFuncVector * aVectorFunc,
                                                  void          * aVectorArg );

/* Text (aEncoding 0) or wide text parsed by the vector's compiled format of the type. */
stlStatus dtdDateTimeSetValueFromText( dtlDataType          aDataType,
                                       dtlUnicodeEncoding   aEncoding,
                                       const void         * aString,
                                       stlInt64             aStringLength,
                                       stlInt64             aPrecision,
                                       stlInt64             aAvailableSize,
                                       dtlDataValue       * aValue,
                                       stlBool            * aSuccessWithInfo,
                                       dtlFuncVector      * aVectorFunc,
                                       void               * aVectorArg,
                                       stlErrorStack      * aErrorStack );

/* A value's image broken down as for rendering (the zone 0 for the types without one). */
stlStatus dtdDateTimeBreakDown( const dtlDataValue * aValue,
                                dtlExpTime         * aDtlExpTime,
                                stlInt32           * aFraction,
                                stlInt32           * aTimeZone,
                                stlErrorStack      * aErrorStack );

/* Renders as text (aEncoding 0) or wide text by the vector's compiled format of the value's type. */
stlStatus dtdDateTimeToText( dtlUnicodeEncoding   aEncoding,
                             dtlDataValue       * aValue,
                             stlInt64             aAvailableSize,
                             void               * aBuffer,
                             stlInt64           * aLength,
                             dtlFuncVector      * aVectorFunc,
                             void               * aVectorArg,
                             stlErrorStack      * aErrorStack );

/* Parses the text of a typed literal in the fixed literal syntax, not in the session's format,
   which is why no vector is passed. There is no precision argument either: the macro below drops
   the one it receives, so a fraction such as .123456 is kept to the microsecond whatever precision
   the target has. Room is judged by aValue->mBufferSize, so the caller must set that field
   beforehand, whereas dtdDateTimeSetValueFromText takes the size as an argument. On success the
   image and mLength are filled in, but mType is left alone. Parts that parse but cannot be
   assembled give the date or time literal error. */
stlStatus dtdDateTimeSetValueFromTypedLiteral( dtlDataType     aDataType,
                                               const stlChar * aString,
                                               stlInt64        aStringLength,
                                               dtlDataValue  * aValue,
                                               stlErrorStack * aErrorStack );

/*
 * The operations of one datetime type (its GetLength and ReverseByteOrder
 * are written out in its own file).
 */
#define DTD_DEFINE_DATETIME_OPS( aStem, aType )                                                   \
    DTD_DECLARE_GET_LENGTH_FROM_STRING( dtd##aStem##GetLengthFromString )                         \
    {                                                                                             \
        (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aStringLength;    \
        (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;                                   \
        *aBufferSize = dtdDateTimeImageSize( aType );                                             \
        return STL_SUCCESS;                                                                       \
    }                                                                                             \
                                                                                                  \
    DTL_DECLARE_SET_FROM_STRING( dtd##aStem##SetValueFromString )                                 \
    {                                                                                             \
        (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;                                \
        (void)aDestVectorFunc; (void)aDestVectorArg;                                              \
        return dtdDateTimeSetValueFromText( aType, DTL_UNICODE_NONE, aString, aStringLength,      \
                                            aPrecision, aAvailableSize, aValue, aSuccessWithInfo, \
                                            aSourceVectorFunc, aSourceVectorArg, aErrorStack );   \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf16WCharString )                 \
    {                                                                                             \
        (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;                                \
        return dtdDateTimeSetValueFromText( aType, DTL_UNICODE_UTF16, aString, aStringLength,     \
                                            aPrecision, aAvailableSize, aValue, aSuccessWithInfo, \
                                            aVectorFunc, aVectorArg, aErrorStack );               \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_SET_FROM_WCHAR_STRING( dtd##aStem##SetValueFromUtf32WCharString )                 \
    {                                                                                             \
        (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;                                \
        return dtdDateTimeSetValueFromText( aType, DTL_UNICODE_UTF32, aString, aStringLength,     \
                                            aPrecision, aAvailableSize, aValue, aSuccessWithInfo, \
                                            aVectorFunc, aVectorArg, aErrorStack );               \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_SET_FROM_TYPED_LITERAL( dtd##aStem##SetValueFromTypedLiteral )                    \
    {                                                                                             \
        (void)aPrecision; (void)aVectorFunc; (void)aVectorArg;                                    \
        return dtdDateTimeSetValueFromTypedLiteral( aType, aString, aStringLength, aValue,        \
                                                    aErrorStack );                                \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToString )                                                 \
    {                                                                                             \
        (void)aPrecision; (void)aScale;                                                           \
        return dtdDateTimeToText( DTL_UNICODE_NONE, aValue, aAvailableSize, aBuffer, aLength,     \
                                  aVectorFunc, aVectorArg, aErrorStack );                         \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf16WCharString )                                       \
    {                                                                                             \
        (void)aPrecision; (void)aScale;                                                           \
        return dtdDateTimeToText( DTL_UNICODE_UTF16, aValue, aAvailableSize, aBuffer, aLength,    \
                                  aVectorFunc, aVectorArg, aErrorStack );                         \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToUtf32WCharString )                                       \
    {                                                                                             \
        (void)aPrecision; (void)aScale;                                                           \
        return dtdDateTimeToText( DTL_UNICODE_UTF32, aValue, aAvailableSize, aBuffer, aLength,    \
                                  aVectorFunc, aVectorArg, aErrorStack );                         \
    }                                                                                             \
                                                                                                  \
    DTD_DECLARE_TO_STRING( dtd##aStem##ToStringForAvailableSize )                                 \
    {                                                                                             \
        return dtdDateTimeToStringForAvailableSize( aValue, aPrecision, aScale, aAvailableSize,   \
                                                    aBuffer, aLength, aVectorFunc, aVectorArg,    \
                                                    aErrorStack );                                \
    }

#endif /* _DTD_DATE_TIME_VALUE_H_ */
