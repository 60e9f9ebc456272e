/*
 * dtdVarchar.cpp: CHARACTER VARYING values, and the character-text helpers
 * CHARACTER and CHARACTER LONG VARYING build on.
 */
#include <cmath>
#include <dtd.h>
#include <dtdFloatCommon.h>

// Stores character text, integers and reals as variable-length text and copies it out again.
// Setters from text look up the character sets through the function vectors, convert straight into
// the value's buffer, check the precision on the converted bytes and set mLength last, so a failed
// call may change the buffer but not the recorded length. Numbers are first formed in a local
// array and then placed by dtdStoreFormedText. Output either copies the whole value or fails, or
// cuts it at a character boundary. A character set outside the known range is refused here, before
// it reaches a conversion.
stlStatus dtdGetCharSetID( dtlFuncVector     * aVectorFunc,
                           void              * aVectorArg,
                           dtlCharacterSetID * aCharacterSet,
                           stlErrorStack     * aErrorStack )
{
    dtlCharacterSetID sCharacterSet = aVectorFunc->mGetCharSetIDFunc( aVectorArg );

    if( sCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER_SET, NULL, aErrorStack );
        return STL_FAILURE;
    }
    *aCharacterSet = sCharacterSet;
    return STL_SUCCESS;
}

// Hands back STL_FAILURE so that callers can return its result directly.
static stlStatus dtdPushLength( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

// Enforces the room in bytes but not the declared precision, which callers must check on the
// stored result. *aLength is set on success alone.
stlStatus dtdStoreCharacterText( const stlChar       * aString,
                                 stlInt64              aStringLength,
                                 dtlCharacterSetID     aSourceSet,
                                 dtlCharacterSetID     aDestSet,
                                 dtlStringLengthUnit   aStringUnit,
                                 stlInt64              aAvailableSize,
                                 stlChar             * aDest,
                                 stlInt64            * aLength,
                                 stlErrorStack       * aErrorStack )
{
    stlInt64 sTotal;

    // Equal sets need no conversion, so the bytes are copied as they are and the size can be
    // checked before anything is written.
    if( aSourceSet == aDestSet )
    {
        if( aStringLength > aAvailableSize )
        {
            return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
        }
        // An empty text skips the copy, so neither pointer is used when the length is zero.
        if( aStringLength > 0 )
        {
            stlMemmove( aDest, aString, aStringLength );
        }
        *aLength = aStringLength;
        return STL_SUCCESS;
    }

    /* the conversion stores only characters that fit and counts them all */
    STL_TRY( dtlMbConversion( aSourceSet, aDestSet, aString, aStringLength, aDest,
                              ( aAvailableSize > 0 ) ? aAvailableSize : 0,
                              NULL, &sTotal, aErrorStack ) == STL_SUCCESS );
    // The conversion does not fail for lack of room, so the shortage shows up here: with room for
    // 10 bytes and a result of 12, the total is 12 and the call fails, although aDest may already
    // hold the characters that fitted.
    if( sTotal > aAvailableSize )
    {
        return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
    }
    *aLength = sTotal;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtdStoreFormedText( const stlChar       * aText,
                              stlInt64              aTextLength,
                              dtlDataType           aType,
                              stlInt64              aPrecision,
                              dtlStringLengthUnit   aStringUnit,
                              stlInt64              aAvailableSize,
                              dtlDataValue        * aValue,
                              stlErrorStack       * aErrorStack )
{
    // Byte length is compared with the precision directly in either length unit. That holds for
    // the ASCII number texts this file passes in, where one character is one byte; multi-byte text
    // needs dtdCheckVarcharPrecision instead.
    stlInt32 sErrorCode = dtdLengthErrorCode( aStringUnit );

    switch( aType )
    {
        case DTL_TYPE_CHAR:
            // The value is filled up to the precision, so the whole padded width must fit the
            // room, not just the text. The first test also keeps the pad length below from going
            // negative.
            if( ( aTextLength > aPrecision ) || ( aPrecision > aAvailableSize ) )
            {
                return dtdPushLength( sErrorCode, aErrorStack );
            }
            stlMemmove( aValue->mValue, aText, aTextLength );
            // With precision 5, "42" is stored as "42" and three blanks, and mLength becomes 5.
            stlMemset( (stlChar *)aValue->mValue + aTextLength, ' ', aPrecision - aTextLength );
            aValue->mLength = aPrecision;
            return STL_SUCCESS;
        case DTL_TYPE_LONGVARCHAR:
            // This type has no precision check; the value's own buffer size takes its place, and
            // the error code does not depend on the length unit.
            if( ( aTextLength > aValue->mBufferSize ) || ( aTextLength > aAvailableSize ) )
            {
                return dtdPushLength( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
            }
            break;
        default:
            // Varying text is bounded by both precision and room and is stored without padding.
            if( ( aTextLength > aPrecision ) || ( aTextLength > aAvailableSize ) )
            {
                return dtdPushLength( sErrorCode, aErrorStack );
            }
            break;
    }

    stlMemmove( aValue->mValue, aText, aTextLength );
    aValue->mLength = aTextLength;
    return STL_SUCCESS;
}

/*
 * The C "%.*G" text at precision aPrecision of a value with the digits
 * aDigits (read only for a finite non-zero value): "0.1", "1E+20",
 * "-1.23456789012346E+17".  The layer's formatter gives the digits; its own
 * general form differs (".1", "1.E+20"), so the form is assembled here.
 */
static stlInt64 dtdWriteCharacterText( stlFloat64             aReal,
                                       const dtdFloatDigits * aDigits,
                                       stlInt32               aPrecision,
                                       stlChar              * aText )
{
    // These defaults stand for zero, so aDigits, which the callers leave unset for it, is not
    // read.
    const stlChar * sDigits = "0";
    stlInt32        sDigitCount = 1;
    stlInt32        sExponent = 0;
    stlInt64        sPos = 0;
    stlInt32        i;

    // Must come before the digits are used, since the callers make none for these values. A NaN is
    // written without a sign.
    if( !std::isfinite( aReal ) )
    {
        /* NaN and the infinities as the C library writes them */
        const stlChar * sWord = std::isnan( aReal ) ? "NAN" : ( ( aReal < 0 ) ? "-INF" : "INF" );
        sPos = (stlInt64)stlStrlen( sWord );
        stlMemmove( aText, sWord, sPos );
        return sPos;
    }

    if( aReal != 0.0 )
    {
        sDigits     = aDigits->mDigits;
        sDigitCount = aDigits->mDigitCount;
        sExponent   = aDigits->mSciExponent;
    }

    // signbit and not a comparison with zero, so that negative zero comes out as "-0".
    if( std::signbit( aReal ) )
    {
        aText[sPos++] = '-';
    }

    // The "%G" rule, on the exponent of the first digit: 0.0001 (exponent -4) stays in fixed form
    // and 0.00001 becomes "1E-05"; at precision 15, 1E+15 and above take the exponent form.
    if( ( sExponent < -4 ) || ( sExponent >= aPrecision ) )
    {
        aText[sPos++] = sDigits[0];
        // The point is written only when a digit follows it, which gives "1E+20" and not "1.E+20".
        if( sDigitCount > 1 )
        {
            aText[sPos++] = '.';
            for( i = 1; i < sDigitCount; i++ )
            {
                aText[sPos++] = sDigits[i];
            }
        }
        // At least two exponent digits, more when needed: "E+05", "E+20", "E+308". The return
        // value moves the position past them.
        sPos += stlSnprintf( aText + sPos, DTD_REAL_TEXT_SIZE - sPos, "E%c%02d",
                             ( sExponent < 0 ) ? '-' : '+', ( sExponent < 0 ) ? -sExponent : sExponent );
    }
    else if( sExponent < 0 )
    {
        aText[sPos++] = '0';
        aText[sPos++] = '.';
        // Writes the zeros between the point and the first digit, one fewer than the size of the
        // exponent: digits "123" with exponent -3 get two zeros and give "0.00123".
        for( i = sExponent + 1; i < 0; i++ )
        {
            aText[sPos++] = '0';
        }
        for( i = 0; i < sDigitCount; i++ )
        {
            aText[sPos++] = sDigits[i];
        }
    }
    else
    {
        // The integer part has sExponent + 1 places, and places beyond the known digits are filled
        // with zeros: digits "12" with exponent 3 give "1200".
        for( i = 0; i <= sExponent; i++ )
        {
            aText[sPos++] = ( i < sDigitCount ) ? sDigits[i] : '0';
        }
        // Digits left over after the integer part form the fraction: "12345" with exponent 2 gives
        // "123" and then ".45". When none are left, no point is written. Trailing zeros are not
        // removed here, so any present in aDigits would show.
        if( sDigitCount > sExponent + 1 )
        {
            aText[sPos++] = '.';
            for( i = sExponent + 1; i < sDigitCount; i++ )
            {
                aText[sPos++] = sDigits[i];
            }
        }
    }

    // The fixed forms leave no terminator, so callers must go by the returned length.
    return sPos;
}

/* "%.15G": the layer's own 15 digits, the same as the printf engine's %.14E, made once. */
void dtdRealToCharacterText( stlFloat64 aReal, stlChar * aText, stlInt64 * aLength )
{
    dtdFloatDigits sDigits;

    // Digits are made for finite non-zero values alone; for the others sDigits stays unset, which
    // dtdWriteCharacterText allows for.
    if( std::isfinite( aReal ) && ( aReal != 0.0 ) )
    {
        dtdGetFloatDigits( aReal, 15, &sDigits );
    }
    *aLength = dtdWriteCharacterText( aReal, &sDigits, 15, aText );
}

/* The precision grows with the digits: a value of 16 or 17 is never cut back to 15 by the form. */
stlInt64 dtlRealToRoundTripText( stlFloat64 aValue, stlBool aSingle, stlChar * aText )
{
    dtdFloatDigits sDigits;
    // The lowest precision used to choose between fixed and exponent form; it does not limit the
    // number of digits written.
    stlInt32       sPrecision = ( aSingle == STL_TRUE ) ? 6 : 15;

    if( std::isfinite( aValue ) && ( aValue != 0.0 ) )
    {
        dtdGetRoundTripDigits( aValue, aSingle, &sDigits );
        // A double of 1234567890123456 has 16 digits and exponent 15. With the precision raised to
        // 16 it is written in full; at 15 it would switch to the exponent form.
        sPrecision = STL_MAX( sPrecision, sDigits.mDigitCount );
    }
    return dtdWriteCharacterText( aValue, &sDigits, sPrecision, aText );
}

stlStatus dtdCopyWholeValue( const dtlDataValue * aValue,
                             stlInt64             aAvailableSize,
                             void               * aBuffer,
                             stlInt64           * aLength,
                             stlErrorStack      * aErrorStack )
{
    // The stored length is checked before it is trusted as a copy size.
    if( dtdCheckValueLength( aValue, aErrorStack ) != STL_SUCCESS )
    {
        return STL_FAILURE;
    }
    // Too little room is an error here; the variant for callers that accept a shortened text is
    // dtdCharStringToStringForAvailableSize.
    if( aValue->mLength > aAvailableSize )
    {
        return dtdPushLength( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }
    if( aValue->mLength > 0 )
    {
        stlMemmove( aBuffer, aValue->mValue, aValue->mLength );
    }
    *aLength = aValue->mLength;
    return STL_SUCCESS;
}

/*
 * The cut steps back to the start of the character that the available
 * size would split: over UTF-8 continuation bytes, or, for sets whose
 * trail bytes look like lead bytes, to the last boundary found walking
 * from the start of the value.
 */
stlStatus dtdCharStringToStringForAvailableSize( dtlDataValue  * aValue,
                                                 stlInt64        aAvailableSize,
                                                 void          * aBuffer,
                                                 stlInt64      * aLength,
                                                 dtlFuncVector * aVectorFunc,
                                                 void          * aVectorArg,
                                                 stlErrorStack * aErrorStack )
{
    const stlUInt8  * sBytes = (const stlUInt8 *)aValue->mValue;
    dtlCharacterSetID sCharacterSet;
    stlErrorStack     sLocalStack;
    stlInt64          sCut;
    stlInt64          sPos;
    stlInt8           sCharLength;

    STL_TRY( dtdCheckValueLength( aValue, aErrorStack ) == STL_SUCCESS );

    // A value that fits needs no boundary search, so its character set is not even asked for.
    if( aValue->mLength <= aAvailableSize )
    {
        return dtdCopyWholeValue( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
    }

    STL_TRY( dtdGetCharSetID( aVectorFunc, aVectorArg, &sCharacterSet, aErrorStack ) == STL_SUCCESS );

    // A negative room counts as zero, which gives an empty result and not an error.
    sCut = ( aAvailableSize > 0 ) ? aAvailableSize : 0;
    switch( sCharacterSet )
    {
        case DTL_SQL_ASCII:
            // Every byte is a character in this set, so any cut is a boundary.
            break;
        case DTL_UTF8:
            // Looks at the first byte left out. If it is a continuation byte, the cut lies inside
            // a character. For the bytes 61 C3 A9 with room for 2, byte 2 is A9, so the cut moves
            // to 1, where C3 starts a character, and just 61 is copied. The index stays inside the
            // value because the cut is below mLength.
            while( ( sCut > 0 ) && ( ( sBytes[sCut] & 0xC0 ) == 0x80 ) )
            {
                sCut--;
            }
            break;
        default:
            // Errors met while probing for boundaries go to a private stack, so the caller's stack
            // stays clear of them and the call can still succeed.
            STL_INIT_ERROR_STACK( &sLocalStack );
            sPos = 0;
            while( sPos < sCut )
            {
                // The check is given all the bytes that remain in the value, not just those up to
                // the cut, so that a character lying across the cut is still recognised as whole.
                if( dtlMbStrVerify( sCharacterSet, (const stlChar *)sBytes + sPos, aValue->mLength - sPos,
                                    &sCharLength, &sLocalStack ) != STL_SUCCESS )
                {
                    /* a byte that starts no valid character stands alone */
                    STL_INIT_ERROR_STACK( &sLocalStack );
                    // Counting one byte keeps the walk moving through malformed text.
                    sCharLength = 1;
                }
                // A character that would end beyond the cut is left out entirely: with 2-byte
                // characters and room for 5, the walk stops at 4.
                if( sPos + sCharLength > sCut )
                {
                    break;
                }
                sPos += sCharLength;
            }
            sCut = sPos;
            break;
    }

    if( sCut > 0 )
    {
        stlMemmove( aBuffer, sBytes, sCut );
    }
    *aLength = sCut;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* A set that hands out no larger buffer: the built-in vector's slot 2. */
stlStatus dtdGrowLongVarying( dtlDataValue  * aValue,
                              stlInt64        aNeeded,
                              stlInt64        aAvailableSize,
                              stlInt64      * aRoom,
                              dtlFuncVector * aVectorFunc,
                              void          * aVectorArg,
                              stlErrorStack * aErrorStack )
{
    *aRoom = STL_MIN( aAvailableSize, (stlInt64)aValue->mBufferSize );

    // A larger buffer is asked for only when the present one is too small. Otherwise the room
    // stays at the smaller of the available size and the buffer size.
    if( aValue->mBufferSize < aNeeded )
    {
        // The address of mValue is passed so that the callback can replace the buffer; pointers
        // taken from it earlier must not be used afterwards.
        STL_TRY( aVectorFunc->mReallocLongVaryingMemFunc( aVectorArg, (stlInt32)aNeeded, &aValue->mValue,
                                                          aErrorStack ) == STL_SUCCESS );
        /* the built-in vector succeeds without growing anything: keep writing within the old room */
        if( aVectorFunc->mReallocLongVaryingMemFunc != dtlReallocLongVaryingMemFuncNoNLS )
        {
            // Recorded for callbacks that do grow the buffer. With the built-in one *aRoom may
            // remain below aNeeded although the call succeeds, so callers must limit their writes
            // by *aRoom, not by the size they asked for.
            aValue->mBufferSize = (stlInt32)aNeeded;
            *aRoom = aNeeded;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * CHARACTER VARYING operations
 */
DTD_DECLARE_GET_LENGTH( dtdVarcharGetLength )
{
    dtlCharacterSetID sCharacterSet;

    switch( aStringUnit )
    {
        case DTL_STRING_LENGTH_UNIT_CHARACTERS:
            // A precision in characters is sized for the worst case: 10 characters in a set whose
            // longest takes 4 bytes need 40 bytes. The character set matters for this unit alone.
            STL_TRY( dtdGetCharSetID( aVectorFunc, aVectorArg, &sCharacterSet, aErrorStack ) == STL_SUCCESS );
            *aBufferSize = aPrecision * dtlGetMbMaxLength( sCharacterSet );
            break;
        case DTL_STRING_LENGTH_UNIT_OCTETS:
            *aBufferSize = aPrecision;
            break;
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LENGTH_UNIT_OUT_OF_RANGE, NULL, aErrorStack,
                          dtlDataTypeName[DTL_TYPE_VARCHAR], aStringUnit,
                          DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_STRING_LENGTH_UNIT_OCTETS );
            // The error is already pushed, so this just takes the failure exit.
            STL_TRY( STL_FALSE );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdVarcharGetLengthFromString )
{
    stlInt64 sUnitLength;

    (void)aScale;
    // Measures the text in the declared unit, since precision is in that unit while the buffer
    // size is in bytes. Five characters held in 6 bytes satisfy a precision of 5 characters and
    // ask for a 6-byte buffer.
    STL_TRY( dtdGetPrecisionForDestStringUnitLength( DTL_TYPE_VARCHAR, aString, aStringLength, aStringUnit,
                                                     &sUnitLength, aVectorFunc, aVectorArg, aErrorStack )
             == STL_SUCCESS );
    if( aPrecision < sUnitLength )
    {
        return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
    }
    *aBufferSize = aStringLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A stored text longer in bytes than the precision is measured in the unit. */
static stlStatus dtdCheckVarcharPrecision( dtlDataValue        * aValue,
                                           stlInt64              aLength,
                                           stlInt64              aPrecision,
                                           dtlStringLengthUnit   aStringUnit,
                                           dtlFuncVector       * aVectorFunc,
                                           void                * aVectorArg,
                                           stlErrorStack       * aErrorStack )
{
    stlInt64 sUnitLength;

    // A character takes at least one byte, so a text with no more bytes than the precision fits in
    // either unit and the measuring can be skipped. With precision 10, a text of 12 bytes is
    // measured: 9 characters pass, while 12 octets fail.
    if( aLength > aPrecision )
    {
        STL_TRY( dtdGetPrecisionForDestStringUnitLength( DTL_TYPE_VARCHAR, (const stlChar *)aValue->mValue,
                                                         aLength, aStringUnit, &sUnitLength,
                                                         aVectorFunc, aVectorArg, aErrorStack )
                 == STL_SUCCESS );
        if( sUnitLength > aPrecision )
        {
            return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
        }
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_STRING( dtdVarcharSetValueFromString )
{
    dtlCharacterSetID sSourceSet;
    dtlCharacterSetID sDestSet;
    stlInt64          sLength;

    (void)aScale; (void)aIntervalIndicator;
    *aSuccessWithInfo = STL_FALSE;

    // Source and destination have vectors of their own, so their sets may differ, and both must be
    // known before the bytes are placed.
    STL_TRY( dtdGetCharSetID( aSourceVectorFunc, aSourceVectorArg, &sSourceSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdGetCharSetID( aDestVectorFunc, aDestVectorArg, &sDestSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdStoreCharacterText( aString, aStringLength, sSourceSet, sDestSet, aStringUnit, aAvailableSize,
                                    (stlChar *)aValue->mValue, &sLength, aErrorStack ) == STL_SUCCESS );
    // Precision applies to the converted text, which can differ in length from the source, so it
    // is checked after storing and with the destination's vector.
    STL_TRY( dtdCheckVarcharPrecision( aValue, sLength, aPrecision, aStringUnit,
                                       aDestVectorFunc, aDestVectorArg, aErrorStack ) == STL_SUCCESS );
    // Set last, so that a value refused for its precision does not take on the new length.
    aValue->mLength = sLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTL_DECLARE_SET_FROM_INTEGER( dtdVarcharSetValueFromInteger )
{
    stlChar  sText[DTD_INT64_STRING_MAX_SIZE + 1];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdInt64ToString( aInteger, sText, &sLength );
    // A number with more digits than the precision allows is an error, not a shortened text: 12345
    // does not go into a precision of 4.
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_VARCHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdVarcharSetValueFromReal )
{
    stlChar  sText[DTD_REAL_TEXT_SIZE];
    stlInt64 sLength;

    (void)aScale; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    // Uses 15 significant digits, so a third becomes "0.333333333333333"; dtlRealToRoundTripText
    // is the form that keeps every digit needed to read the same value back.
    dtdRealToCharacterText( aReal, sText, &sLength );
    return dtdStoreFormedText( sText, sLength, DTL_TYPE_VARCHAR, aPrecision, aStringUnit, aAvailableSize,
                               aValue, aErrorStack );
}

// Shared by the two wide setters, which differ only in the encoding they name. One vector is
// enough, as the source encoding is given and just the destination set has to be looked up.
static stlStatus dtdVarcharSetValueFromWCharString( dtlUnicodeEncoding     aEncoding,
                                                    const void           * aString,
                                                    stlInt64               aStringLength,
                                                    stlInt64               aPrecision,
                                                    dtlStringLengthUnit    aStringUnit,
                                                    stlInt64               aAvailableSize,
                                                    dtlDataValue         * aValue,
                                                    stlBool              * aSuccessWithInfo,
                                                    dtlFuncVector        * aVectorFunc,
                                                    void                 * aVectorArg,
                                                    stlErrorStack        * aErrorStack )
{
    dtlCharacterSetID sDestSet;
    stlInt64          sLength;

    *aSuccessWithInfo = STL_FALSE;
    STL_TRY( dtdGetCharSetID( aVectorFunc, aVectorArg, &sDestSet, aErrorStack ) == STL_SUCCESS );
    // A negative room is passed as zero; the shortage is then found by the comparison below, as in
    // dtdStoreCharacterText.
    STL_TRY( dtlUnicodeToMbConversion( aEncoding, sDestSet, aString, aStringLength, (stlChar *)aValue->mValue,
                                       ( aAvailableSize > 0 ) ? aAvailableSize : 0, NULL, &sLength,
                                       aErrorStack ) == STL_SUCCESS );
    if( sLength > aAvailableSize )
    {
        return dtdPushLength( dtdLengthErrorCode( aStringUnit ), aErrorStack );
    }
    // Works on the bytes already in the value, so it must follow the conversion; mLength is not
    // yet set, which is why the length is passed separately.
    STL_TRY( dtdCheckVarcharPrecision( aValue, sLength, aPrecision, aStringUnit,
                                       aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    aValue->mLength = sLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarcharSetValueFromUtf16WCharString )
{
    (void)aScale; (void)aIntervalIndicator;
    return dtdVarcharSetValueFromWCharString( DTL_UNICODE_UTF16, aString, aStringLength, aPrecision, aStringUnit,
                                              aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                              aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdVarcharSetValueFromUtf32WCharString )
{
    (void)aScale; (void)aIntervalIndicator;
    return dtdVarcharSetValueFromWCharString( DTL_UNICODE_UTF32, aString, aStringLength, aPrecision, aStringUnit,
                                              aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                              aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdVarcharToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdCopyWholeValue( aValue, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdVarcharToStringForAvailableSize )
{
    (void)aPrecision; (void)aScale;
    // Passes the vector on, unlike dtdVarcharToString: finding a character boundary needs the
    // character set, while a whole copy does not.
    return dtdCharStringToStringForAvailableSize( aValue, aAvailableSize, aBuffer, aLength,
                                                  aVectorFunc, aVectorArg, aErrorStack );
}

// Character data is stored as a sequence of bytes, so it reads the same on hosts of either byte
// order.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdVarcharReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}
