/*
 * dtfNumberToNumber.cpp: TO_NUMBER's reading of a text under a compiled
 * number format model.  The text is checked against the model and
 * rewritten as a plain numeric literal that the ordinary numeric
 * conversion then parses.
 */
#include <dtfNumberFormat.h>

// Longest text accepted once its leading blanks are skipped; a trailing sign or blank still
// counts. It also sizes the list of comma places, which is enough because each comma takes up one
// character of the text.
#define DTF_TO_NUMBER_MAX_TEXT    66
// 63 hexadecimal digits are 252 bits, so the value fits the 256-bit accumulator with room for the
// last multiply and add. Raising this to 65 or more would let the conversion overflow unnoticed,
// since the results of those calls are ignored.
#define DTF_TO_NUMBER_MAX_HEXA    63
// 10^19 is the largest power of ten that fits an unsigned 64-bit word, so each remainder of a
// division by it fits in one word.
#define DTF_DECIMAL_CHUNK_DIGITS  19

// Pushes the one error used for every mismatch. The callers ignore its return value and return
// STL_FAILURE themselves after their catch block.
static stlStatus dtfRejectNumberText( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    return STL_FAILURE;
}

/* The hexadecimal text (at most 63 digits, no leading zero) written in decimal. */
static stlStatus dtfHexaToDecimal( const stlChar * aText,
                                   stlInt32        aLength,
                                   stlChar       * aResult,
                                   stlInt64      * aResultLength,
                                   stlErrorStack * aErrorStack )
{
    stlUInt64  sWords[DTF_UINT256_WORDS] = { 0, 0, 0, 0 };
    stlUInt128 sHigh;
    stlUInt128 sLow;
    stlUInt128 sRemainder;
    stlUInt128 sDivisor = { 0, gPreDefinedPow[DTF_DECIMAL_CHUNK_DIGITS] };
    // Filled from the least significant chunk up. A 252-bit value has at most 76 decimal digits,
    // so four chunks of 19 are enough.
    stlUInt64  sChunks[DTF_TO_NUMBER_X_RESULT_SIZE / DTF_DECIMAL_CHUNK_DIGITS + 1];
    stlInt32   sChunkCount = 0;
    stlInt32   sDigit;
    stlInt64   sLength = 0;
    stlChar    sText[DTF_DECIMAL_CHUNK_DIGITS];
    stlInt32   i;
    stlInt32   j;

    // Builds the value digit by digit, most significant first: "1F" gives 1, then 1 * 16 + 15 =
    // 31. Signs, commas and blanks are not hexadecimal digits, so they are rejected here.
    for( i = 0; i < aLength; i++ )
    {
        STL_TRY_THROW( stlIsAsciiXDigit( (stlUInt8)aText[i] ) == STL_TRUE, RAMP_ERR_INVALID );
        sDigit = stlIsAsciiDigit( (stlUInt8)aText[i] ) ? ( aText[i] - '0' ) : ( stlToupper( aText[i] ) - 'A' + 10 );
        /* 63 digits are 252 bits: neither step can overflow */
        (void)_dtfMulUInt64ToUInt256( sWords, 16 );
        (void)_dtfAddUInt64ToUInt256( sWords, (stlUInt64)sDigit );
    }

    // The word array runs from the most significant word down, and the two 128-bit halves have to
    // be loaded in that order.
    sHigh.mHighDigit = sWords[0];
    sHigh.mLowDigit = sWords[1];
    sLow.mHighDigit = sWords[2];
    sLow.mLowDigit = sWords[3];
    // Each pass puts the quotient back into sHigh and sLow and keeps the remainder as the next 19
    // decimal digits. The body runs before the test, so a value of zero still yields one chunk.
    do
    {
        (void)stlDivisionUInt256By128( &sHigh, &sLow, sDivisor, &sHigh, &sLow, &sRemainder );
        sChunks[sChunkCount++] = sRemainder.mLowDigit;
    } while( ( sHigh.mHighDigit | sHigh.mLowDigit | sLow.mHighDigit | sLow.mLowDigit ) != 0 );

    // Chunks are written from the last one stored, which is the most significant, down to the
    // first. The inner loop consumes the chunk while it fills sText from the right with zero
    // padding.
    for( i = sChunkCount - 1; i >= 0; i-- )
    {
        for( j = DTF_DECIMAL_CHUNK_DIGITS - 1; j >= 0; j-- )
        {
            sText[j] = (stlChar)( '0' + sChunks[i] % 10 );
            sChunks[i] /= 10;
        }
        j = 0;
        // Only the top chunk loses its leading zeros, and it keeps at least one digit. Zeros in
        // lower chunks are part of the number: 10^19 is stored as chunks 0 and 1 and must come out
        // as "1" followed by nineteen zeros.
        if( i == sChunkCount - 1 )
        {
            while( ( j < DTF_DECIMAL_CHUNK_DIGITS - 1 ) && ( sText[j] == '0' ) )
            {
                j++;
            }
        }
        stlMemmove( &aResult[sLength], &sText[j], (stlSize)( DTF_DECIMAL_CHUNK_DIGITS - j ) );
        sLength += DTF_DECIMAL_CHUNK_DIGITS - j;
    }
    *aResultLength = sLength;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtfRejectNumberText( aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

// Checks the text's width against the model, then drops leading zeros before converting. Leading
// zeros count towards both the 63-digit limit and the model's width.
static stlStatus dtfScanHexa( const dtfNumberFormatInfo * aInfo,
                              const stlChar             * aText,
                              stlInt32                    aLength,
                              stlChar                   * aResult,
                              stlInt64                  * aResultLength,
                              stlErrorStack             * aErrorStack )
{
    stlInt32 sWidth = aInfo->mIntDigitCount + aInfo->mXCount;
    stlInt32 sZeros = 0;

    STL_TRY_THROW( aLength <= DTF_TO_NUMBER_MAX_HEXA, RAMP_ERR_INVALID );
    // With any "0" or "9" places the text must fill the model exactly; with X places alone it may
    // be shorter. For mIntDigitCount 1 and mXCount 3, "00FF" passes and gives 255 while "FF" is
    // rejected.
    if( aInfo->mIntDigitCount > 0 )
    {
        STL_TRY_THROW( aLength == sWidth, RAMP_ERR_INVALID );
    }
    else
    {
        STL_TRY_THROW( aLength <= sWidth, RAMP_ERR_INVALID );
    }

    while( ( sZeros < aLength ) && ( aText[sZeros] == '0' ) )
    {
        sZeros++;
    }
    // Zeros only would leave nothing to convert, so the result is written directly. The test on
    // sZeros keeps an empty text, where both counts are 0, out of this branch.
    if( ( sZeros > 0 ) && ( sZeros == aLength ) )
    {
        aResult[0] = '0';
        *aResultLength = 1;
        return STL_SUCCESS;
    }
    // An empty text that passed the width check succeeds with an empty literal, not with "0".
    if( aLength == 0 )
    {
        *aResultLength = 0;
        return STL_SUCCESS;
    }
    return dtfHexaToDecimal( aText + sZeros, aLength - sZeros, aResult, aResultLength, aErrorStack );

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtfRejectNumberText( aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* Integer digits to the right of each "," of the model's integer part, right to left. */
static stlInt32 dtfModelCommaPlaces( const dtfNumberFormatInfo * aInfo, stlInt32 aPlaces[DTF_NUMBER_FORMAT_MAX_LENGTH] )
{
    stlInt32 sDigits = 0;
    stlInt32 sCount = 0;
    stlInt32 i;

    // Only the part before the point is read. At first each entry holds the number of digits to
    // the left of its comma, because the total is not used until the loop below.
    for( i = 0; ( i < aInfo->mFormatLen ) && ( aInfo->mFormat[i] != '.' ); i++ )
    {
        if( ( aInfo->mFormat[i] == '0' ) || ( aInfo->mFormat[i] == '9' ) )
        {
            sDigits++;
        }
        else if( aInfo->mFormat[i] == ',' )
        {
            aPlaces[sCount++] = sDigits;
        }
    }
    // Turns digits on the left into digits on the right, the measure that lets a short text line
    // up with a longer model. For 9,999,999 the entries 1 and 4 become 6 and 3.
    for( i = 0; i < sCount; i++ )
    {
        aPlaces[i] = aInfo->mIntDigitCount - aPlaces[i];
    }
    return sCount;
}

/*
 * The text's commas must stand exactly where the model has commas among
 * the text's own integer digit positions; commas of the model to the left
 * of them do not count.
 */
static stlBool dtfCommasMatch( const dtfNumberFormatInfo * aInfo,
                               const stlInt32            * aTextCommas,
                               stlInt32                    aTextCommaCount,
                               stlInt32                    aIntDigits )
{
    // One entry for each possible model character, so a model made largely of commas still fits.
    stlInt32 sModel[DTF_NUMBER_FORMAT_MAX_LENGTH];
    stlInt32 sModelCount = dtfModelCommaPlaces( aInfo, sModel );
    stlInt32 sMatched = 0;
    stlInt32 i;

    /* both lists run left to right, so the places fall */
    for( i = 0; i < sModelCount; i++ )
    {
        // A comma with no text digit to its left is skipped. Under 9,999,999 the text "12,345" has
        // 5 digits, so place 6 is skipped and place 3 must match. "1234" is refused because place
        // 3 is expected and absent.
        if( sModel[i] >= aIntDigits )
        {
            continue;
        }
        if( ( sMatched >= aTextCommaCount ) || ( aTextCommas[sMatched] != sModel[i] ) )
        {
            return STL_FALSE;
        }
        sMatched++;
    }
    // Leftover text commas fail here: ",123" has a comma at place 3, but with three digits the
    // model's own place 3 was skipped.
    return ( sMatched == aTextCommaCount ) ? STL_TRUE : STL_FALSE;
}

// Narrows the text from both ends, taking off leading blanks, the sign and "$", then copies what
// remains from left to right into aResult, and checks digit and comma counts against the model
// last. The decimal path writes no more characters than it consumes, but a hexadecimal text can
// grow, from 63 digits to as many as 76. On failure aLength is left unset and aResult may hold a
// partial literal.
stlStatus dtfGetNumberLiteralFromString( dtlDataValue              * aValue,
                                         const dtfNumberFormatInfo * aFormatInfo,
                                         stlChar                   * aResult,
                                         stlInt64                  * aLength,
                                         dtlFuncVector             * aVectorFunc,
                                         void                      * aVectorArg,
                                         stlErrorStack             * aErrorStack )
{
    const dtfNumberFormatInfo * sInfo = aFormatInfo;
    const stlChar * sText = (const stlChar *)aValue->mValue;
    stlInt64        sTextLength = aValue->mLength;
    stlUInt32       sFlags = sInfo->mFlags;
    stlBool         sIsEEEE = ( sFlags & DTF_NUMBER_FLAG_EEEE ) ? STL_TRUE : STL_FALSE;
    stlInt64        sBlanks = 0;
    stlInt64        sStart;
    stlInt64        sEnd;
    stlInt64        sOut = 0;
    stlInt32        sIntDigits = 0;
    stlInt32        sFracDigits = 0;
    stlInt32        sCommas[DTF_TO_NUMBER_MAX_TEXT];
    stlInt32        sCommaCount = 0;
    stlInt64        sPointAt;
    stlInt64        sFracEnd;
    stlBool         sIntCopied = STL_FALSE;
    stlInt32        sRequired;
    stlInt32        i;

    (void)aVectorFunc; (void)aVectorArg;

    while( ( sBlanks < sTextLength ) && ( sText[sBlanks] == ' ' ) )
    {
        sBlanks++;
    }
    sStart = sBlanks;
    sEnd = sTextLength;

    // Under this flag a text with nothing but blanks reads as zero, provided its full length
    // equals the model's output length. This comes before the length limit, which does not apply
    // to it.
    if( ( sFlags & DTF_NUMBER_FLAG_BLANK ) && ( sStart == sEnd ) )
    {
        STL_TRY_THROW( sTextLength == sInfo->mOutputLen, RAMP_ERR_INVALID );
        aResult[0] = '0';
        *aLength = 1;
        return STL_SUCCESS;
    }
    STL_TRY_THROW( sEnd - sStart <= DTF_TO_NUMBER_MAX_TEXT, RAMP_ERR_INVALID );

    // Hexadecimal models leave before any sign or "$" handling.
    if( sFlags & DTF_NUMBER_FLAG_X )
    {
        return dtfScanHexa( sInfo, sText + sStart, (stlInt32)( sEnd - sStart ), aResult, aLength, aErrorStack );
    }

    /* the sign */
    if( sFlags & DTF_NUMBER_FLAG_SIGN )
    {
        STL_TRY_THROW( sStart < sEnd, RAMP_ERR_INVALID );
        // A negative mSignPosition means the sign leads, otherwise it trails. Either way it is
        // mandatory and is written first, so "123-" becomes "-123".
        if( sInfo->mSignPosition < 0 )
        {
            STL_TRY_THROW( ( sText[sStart] == '+' ) || ( sText[sStart] == '-' ), RAMP_ERR_INVALID );
            aResult[sOut++] = sText[sStart++];
        }
        else
        {
            STL_TRY_THROW( ( sText[sEnd - 1] == '+' ) || ( sText[sEnd - 1] == '-' ), RAMP_ERR_INVALID );
            aResult[sOut++] = sText[--sEnd];
        }
    }
    else if( sFlags & DTF_NUMBER_FLAG_MI )
    {
        // The last character is the sign place: a blank there is dropped and a sign moves to the
        // front. Only FM models may leave the place out, which covers the empty text too. A sign
        // at the front is not taken here and fails in the integer scan.
        if( sTextLength == 0 )
        {
            STL_TRY_THROW( sFlags & DTF_NUMBER_FLAG_FM, RAMP_ERR_INVALID );
        }
        else if( sText[sTextLength - 1] == ' ' )
        {
            /* a text of blanks only has its sign place among the skipped blanks */
            if( sEnd > sStart )
            {
                sEnd--;
            }
        }
        else if( ( sText[sTextLength - 1] == '+' ) || ( sText[sTextLength - 1] == '-' ) )
        {
            aResult[sOut++] = sText[--sEnd];
        }
        else
        {
            STL_TRY_THROW( sFlags & DTF_NUMBER_FLAG_FM, RAMP_ERR_INVALID );
        }
    }
    else if( sFlags & DTF_NUMBER_FLAG_PR )
    {
        // Angle brackets become a minus, so "<12>" gives "-12". A trailing blank is dropped only
        // if the text also began with one: " 12 " passes, while the blank in "12 " stays and is
        // rejected later.
        if( ( sEnd - sStart >= 2 ) && ( sText[sStart] == '<' ) && ( sText[sEnd - 1] == '>' ) )
        {
            aResult[sOut++] = '-';
            sStart++;
            sEnd--;
        }
        else if( ( sBlanks > 0 ) && ( sEnd > sStart ) && ( sText[sEnd - 1] == ' ' ) )
        {
            sEnd--;
        }
    }
    else if( sStart < sEnd )
    {
        // With no sign element in the model, a leading minus is accepted but a plus is not.
        STL_TRY_THROW( sText[sStart] != '+', RAMP_ERR_INVALID );
        if( sText[sStart] == '-' )
        {
            aResult[sOut++] = sText[sStart++];
        }
    }

    if( sFlags & DTF_NUMBER_FLAG_DOLLAR )
    {
        // The "$" must follow any leading sign directly and needs at least one character after it.
        STL_TRY_THROW( ( sEnd - sStart >= 2 ) && ( sText[sStart] == '$' ), RAMP_ERR_INVALID );
        sStart++;
    }

    /* integer part: leading zeros count as digits but are copied only in EEEE models */
    while( ( sStart < sEnd ) && ( ( sText[sStart] == '0' ) || ( sText[sStart] == ',' ) ) )
    {
        if( sText[sStart] == ',' )
        {
            // Holds the digits seen so far, to the left of the comma; it is converted once the
            // total is known.
            sCommas[sCommaCount++] = sIntDigits;
        }
        else
        {
            if( sIsEEEE == STL_TRUE )
            {
                aResult[sOut++] = '0';
            }
            sIntDigits++;
        }
        sStart++;
    }
    // The first nonzero digit has been reached, so later zeros are significant and are copied.
    // "0012" gives "12" but still counts four integer digits for the model check.
    while( ( sStart < sEnd ) && ( sText[sStart] != '.' ) )
    {
        if( stlIsAsciiDigit( (stlUInt8)sText[sStart] ) )
        {
            aResult[sOut++] = sText[sStart];
            sIntDigits++;
            sIntCopied = STL_TRUE;
        }
        else if( sText[sStart] == ',' )
        {
            sCommas[sCommaCount++] = sIntDigits;
        }
        else if( ( sIsEEEE == STL_TRUE ) && ( ( sText[sStart] == 'E' ) || ( sText[sStart] == 'e' ) ) )
        {
            // Stops on the exponent letter without consuming it, as the exponent step below
            // expects to find it there.
            break;
        }
        else
        {
            STL_TRY_THROW( STL_FALSE, RAMP_ERR_INVALID );
        }
        sStart++;
    }
    // Now that all integer digits are counted, the entries become digits to the right, matching
    // dtfModelCommaPlaces. In "1,002" the entry 1 becomes 4 - 1 = 3.
    for( i = 0; i < sCommaCount; i++ )
    {
        sCommas[i] = sIntDigits - sCommas[i];
    }

    /* the point and the fraction */
    if( ( sStart < sEnd ) && ( sText[sStart] == '.' ) )
    {
        sPointAt = sOut;
        aResult[sOut++] = '.';
        sStart++;
        // Marks the position after the last nonzero fraction digit; until one is seen it stays
        // just behind the point.
        sFracEnd = sOut;
        while( ( sStart < sEnd ) && stlIsAsciiDigit( (stlUInt8)sText[sStart] ) )
        {
            aResult[sOut++] = sText[sStart++];
            sFracDigits++;
            if( aResult[sOut - 1] != '0' )
            {
                sFracEnd = sOut;
            }
        }
        // "1.500" is cut to "1.5" and "1.000" to "1.0". sFracDigits keeps the untrimmed count, so
        // "1.500" still needs three fraction places in the model.
        if( ( sIsEEEE == STL_FALSE ) && ( sFracDigits > 0 ) )
        {
            /* trailing zeros go; a fraction of zeros only keeps one */
            sOut = ( sFracEnd > sPointAt + 1 ) ? sFracEnd : ( sPointAt + 2 );
        }
    }
    // Leading zeros were skipped above, so "000" would otherwise give an empty literal. For "0."
    // the point is already written and the result is ".0".
    if( ( sIsEEEE == STL_FALSE ) && ( sIntDigits > 0 ) && ( sIntCopied == STL_FALSE ) && ( sFracDigits == 0 ) )
    {
        /* an integer part of zeros only and no fraction digit */
        aResult[sOut++] = '0';
    }

    /* the exponent */
    if( sIsEEEE == STL_TRUE )
    {
        // The exponent is mandatory in an EEEE model, and everything after its optional sign must
        // be a digit.
        STL_TRY_THROW( ( sStart < sEnd ) && ( ( sText[sStart] == 'E' ) || ( sText[sStart] == 'e' ) ),
                       RAMP_ERR_INVALID );
        aResult[sOut++] = sText[sStart++];
        if( ( sStart < sEnd ) && ( ( sText[sStart] == '+' ) || ( sText[sStart] == '-' ) ) )
        {
            aResult[sOut++] = sText[sStart++];
        }
        while( sStart < sEnd )
        {
            STL_TRY_THROW( stlIsAsciiDigit( (stlUInt8)sText[sStart] ) == STL_TRUE, RAMP_ERR_INVALID );
            aResult[sOut++] = sText[sStart++];
        }
        // At most one integer digit may stand before the exponent, however many places the model
        // has.
        STL_TRY_THROW( sIntDigits <= 1, RAMP_ERR_INVALID );
    }
    // Catches whatever the scans did not consume, such as a second point or a blank after the
    // fraction.
    STL_TRY_THROW( sStart == sEnd, RAMP_ERR_INVALID );

    /* the text against the model's digit places */
    sRequired = sInfo->mIntDigitCount - sInfo->mLeadingZeroPos + 1;
    if( ( sIsEEEE == STL_FALSE ) && ( sInfo->mLeadingZeroPos > 0 ) && ( sIntDigits <= sRequired ) )
    {
        STL_TRY_THROW( sIntDigits == sRequired, RAMP_ERR_INVALID );
    }
    else
    {
        STL_TRY_THROW( sIntDigits <= sInfo->mIntDigitCount, RAMP_ERR_INVALID );
    }
    // Runs on the full digit count, leading zeros included, because comma places are measured over
    // all of the text's integer digits.
    STL_TRY_THROW( dtfCommasMatch( sInfo, sCommas, sCommaCount, sIntDigits ) == STL_TRUE, RAMP_ERR_INVALID );
    STL_TRY_THROW( sFracDigits <= sInfo->mFracDigitCount, RAMP_ERR_INVALID );

    *aLength = sOut;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtfRejectNumberText( aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}
