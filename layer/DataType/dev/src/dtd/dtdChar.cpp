/*
 * dtdChar.cpp: CHARACTER values: the text blank-padded to the declared
 * length (the WithoutPaddNull forms store it as CHARACTER VARYING does).
 */
#include <dtd.h>

// Sizes, stores and prints CHARACTER values, filling them with blanks up to the declared length.
// The length functions give the buffer size, and the setters are then told how much room there is
// and fail if the value does not fit. Text is converted straight into the target buffer, measured
// there in the declared unit and padded; numbers are first written as text into a local array. The
// WithoutPaddNull setters pass their work to the CHARACTER VARYING functions.
static stlStatus dtdPushLength( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

DTD_DECLARE_GET_LENGTH( dtdCharGetLength )
{
    dtlCharacterSetID sCharacterSet;

    switch( aStringUnit )
    {
        case DTL_STRING_LENGTH_UNIT_CHARACTERS:
            // A length in characters needs the widest character of the set: precision 10 with
            // characters of up to 4 bytes reserves 40 bytes. In OCTETS the precision already is
            // the byte count, so no character set is looked up.
            STL_TRY( dtdGetCharSetID( aVectorFunc, aVectorArg, &sCharacterSet, aErrorStack ) == STL_SUCCESS );
            *aBufferSize = aPrecision * dtlGetMbMaxLength( sCharacterSet );
            break;
        case DTL_STRING_LENGTH_UNIT_OCTETS:
            *aBufferSize = aPrecision;
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LENGTH_UNIT_OUT_OF_RANGE, NULL, aErrorStack,
                          dtlDataTypeName[DTL_TYPE_CHAR], aStringUnit,
                          DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_STRING_LENGTH_UNIT_OCTETS );
            // A condition that is always false, used to reach the common failure exit once the
            // error has been pushed.
            STL_TRY( STL_FALSE );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* The text blank-padded to the precision. */
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdCharGetLengthFromString )
{
    stlInt64 sUnitLength;

    (void)aScale;
    STL_TRY( dtdGetPrecisionForDestStringUnitLength( DTL_TYPE_CHAR, aString, aStringLength, aStringUnit,
                                                     &sUnitLength, aVectorFunc, aVectorArg, aErrorStack )
             == STL_SUCCESS );
    // Both sides are in the declared unit, characters or bytes, so they can be compared directly.
    if( aPrecision < sUnitLength )
    {
        return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
    }
    *aBufferSize = aPrecision + aStringLength - sUnitLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Exactly precision characters (CHARACTERS) or bytes (OCTETS). */
DTL_DECLARE_SET_FROM_STRING( dtdCharSetValueFromString )
{
    dtlCharacterSetID sSourceSet;
    dtlCharacterSetID sDestSet;
    stlInt64          sLength;
    stlInt64          sUnitLength;
    stlInt64          sPad;

    (void)aScale; (void)aIntervalIndicator;
    *aSuccessWithInfo = STL_FALSE;

    STL_TRY( dtdGetCharSetID( aSourceVectorFunc, aSourceVectorArg, &sSourceSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdGetCharSetID( aDestVectorFunc, aDestVectorArg, &sDestSet, aErrorStack ) == STL_SUCCESS );
    // Conversion comes first because it can change the number of bytes; the length that counts is
    // that of the stored text. If a later check fails, the buffer may already hold that text, but
    // mLength is still unchanged.
    STL_TRY( dtdStoreCharacterText( aString, aStringLength, sSourceSet, sDestSet, aStringUnit, aAvailableSize,
                                    (stlChar *)aValue->mValue, &sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdGetPrecisionForDestStringUnitLength( DTL_TYPE_CHAR, (const stlChar *)aValue->mValue, sLength,
                                                     aStringUnit, &sUnitLength, aDestVectorFunc, aDestVectorArg,
                                                     aErrorStack ) == STL_SUCCESS );

    // Each missing unit costs one blank of one byte. With precision 5 in CHARACTERS, a text of 3
    // characters in 7 bytes gets sPad = 2 and ends at 9 bytes.
    sPad = aPrecision - sUnitLength;
    // A negative sPad means the text is too long. It must be refused before stlMemset, which would
    // take it as a huge size.
    if( ( sPad < 0 ) || ( sLength + sPad > aAvailableSize ) )
    {
        return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
    }
    stlMemset( (stlChar *)aValue->mValue + sLength, ' ', sPad );
    aValue->mLength = sLength + sPad;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_INTEGER( dtdCharSetValueFromInteger )
{
    stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdInt64ToString( aInteger, sText, &sLength );
    // DTL_TYPE_CHAR tells the shared store which type it is filling; the text itself is already
    // complete in sText.
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_CHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdCharSetValueFromReal )
{
    stlChar  sText[DTD_REAL_TEXT_SIZE];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdRealToCharacterText( aReal, sText, &sLength );
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_CHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_STRING( dtdCharSetValueFromStringWithoutPaddNull )
{
    return dtdVarcharSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,
                                         aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                         aSourceVectorFunc, aSourceVectorArg, aDestVectorFunc, aDestVectorArg,
                                         aErrorStack );
}

DTL_DECLARE_SET_FROM_INTEGER( dtdCharSetValueFromIntegerWithoutPaddNull )
{
    (void)aVectorFunc; (void)aVectorArg;
    // The vector arguments are replaced by NULL, so dtdVarcharSetValueFromInteger must go on
    // working without a character set lookup.
    return dtdVarcharSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                          aAvailableSize, aValue, aSuccessWithInfo, NULL, NULL, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdCharSetValueFromRealWithoutPaddNull )
{
    (void)aScale; (void)aIntervalIndicator;
    // Scale and interval indicator are passed as 0, whatever the caller gave.
    return dtdVarcharSetValueFromReal( aReal, aPrecision, 0, aStringUnit, 0, aAvailableSize, aValue,
                                       aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdCharToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdCopyWholeValue( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdCharToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale;
    // Unlike dtdCharToString this form passes the vector arguments on, through which the character
    // set can be found.
    return dtdCharStringToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength,
                                                  aVectorFunc, aVectorArg, aErrorStack );
}

// Text is a sequence of bytes and not a multi-byte number, so its stored form does not depend on
// byte order.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdCharReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
