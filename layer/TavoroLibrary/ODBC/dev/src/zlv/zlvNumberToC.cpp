/*
 * zlvNumberToC.cpp: server NUMBER, FLOAT, REAL and DOUBLE values to C.
 *
 * The source value is only read: every rounding and truncation works on
 * copies, so converting the same fetched value again gives the same answer.
 *
 * Text targets never receive a cut exponent form: the text is rendered to
 * fit the usable length, and when not even the shortest form that keeps
 * the whole digits fits, the conversion fails with 22003.  A plain text may
 * lose fraction digits (01004); an integer never loses a digit.
 *
 * A DOUBLE or REAL becomes the text of the fewest digits that read back as
 * the very value (a REAL's as a float): at most 24 characters for a DOUBLE
 * ("-2.2250738585072014E-308"), 15 for a REAL ("-1.17549435E-38").  A
 * buffer too small for it (one sized by the display size, 22 and 12)
 * receives the text of the type's own 15 (6) digits as before, told as
 * cut (01004) with the whole text's length.
 *
 * Fractions are truncated toward zero with 01S07 before the target's range
 * is checked, for NUMBER and for the binary floating types alike.
 */
#include <cmath>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>

/* Room for the longest rendering any member asks for, and its terminator. */
#define ZLV_NUMBER_TEXT_SIZE     48
// With the terminator this makes 47 characters, one less than ZLV_NUMBER_TEXT_SIZE. The three
// maxima cap the usable length however large the application's buffer is, so raising one means
// checking the size of the local text buffers too.
#define ZLV_NUMBER_TEXT_MAX      46
#define ZLV_DOUBLE_TEXT_MAX      24
#define ZLV_REAL_TEXT_MAX        15

// Tells how to read the image and which digit rules apply. It must travel with the value, because
// a REAL is widened to stlFloat64 on reading and nothing in the widened value shows where it came
// from.
typedef enum zlvNumberKind
{
    ZLV_KIND_NUMBER = 0,
    ZLV_KIND_DOUBLE,
    ZLV_KIND_REAL
} zlvNumberKind;

/*
 * A NUMERIC image from the server: 1 to 21 bytes, zero alone as 0x80,
 * every digit byte within its sign's range.  Checked before any length,
 * table or copy uses it.
 */
static stlStatus zlvCheckNumberImage( const dtlDataValue * aDataValue, stlErrorStack * aErrorStack )
{
    // Byte 0 carries the sign and the exponent; the bytes after it are base-100 digit pairs.
    const stlUInt8 * sImage = (const stlUInt8 *)aDataValue->mValue;
    stlInt64         sLength = aDataValue->mLength;
    stlUInt8         sLow;
    stlUInt8         sHigh;
    stlInt64         i;

    // Must come first: the tests below read sImage[0] and run up to sLength. A bad length has its
    // own error code, distinct from that of a bad digit byte.
    if( ( sImage == NULL ) || ( sLength < 1 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }

    // A lone byte has no digits, so the only value it can stand for is zero.
    if( sLength == 1 )
    {
        STL_TRY_THROW( sImage[0] == DTL_NUMERIC_ZERO_BYTE, RAMP_ERR_IMAGE );
        return STL_SUCCESS;
    }

    // Each sign has 100 permitted byte values, one for each base-100 digit: 1 to 100 for a
    // positive number, 2 to 101 for a negative one. A byte of 101 is therefore refused in a
    // positive image and accepted in a negative one, and a byte of 1 the other way round.
    sLow = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 1 : 2;
    sHigh = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 100 : 101;
    // Starts at 1 because byte 0 follows other rules than the digit bytes.
    for( i = 1; i < sLength; i++ )
    {
        STL_TRY_THROW( ( sImage[i] >= sLow ) && ( sImage[i] <= sHigh ), RAMP_ERR_IMAGE );
    }

    return STL_SUCCESS;

    // Reached only by a throw, since both good paths have returned before it.
    STL_CATCH( RAMP_ERR_IMAGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The binary floating value, read only when the image has its width. */
static stlStatus zlvReadFloating( const dtlDataValue * aDataValue,
                                  zlvNumberKind        aKind,
                                  stlFloat64         * aValue,
                                  stlErrorStack      * aErrorStack )
{
    stlFloat32 sReal;

    // Tested apart from the width, because the copies below read through the pointer.
    if( aDataValue->mValue == NULL )
    {
        STL_THROW( RAMP_ERR_LENGTH );
    }

    if( aKind == ZLV_KIND_REAL )
    {
        // A width that differs from the kind is refused before the copy, which takes a fixed 4
        // bytes whatever mLength says.
        STL_TRY_THROW( aDataValue->mLength == DTL_NATIVE_REAL_SIZE, RAMP_ERR_LENGTH );
        // Copied as bytes, so the image needs no alignment. Widening to stlFloat64 is exact, and a
        // later cast back to stlFloat32 returns the same REAL.
        stlCopy4Bytes( &sReal, aDataValue->mValue );
        *aValue = sReal;
    }
    else
    {
        // The same rule for 8 bytes; here the value goes straight to aValue, with no widening
        // step.
        STL_TRY_THROW( aDataValue->mLength == DTL_NATIVE_DOUBLE_SIZE, RAMP_ERR_LENGTH );
        stlCopy8Bytes( aValue, aDataValue->mValue );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* Checks the image of any of the three kinds. */
static stlStatus zlvCheckSource( const dtlDataValue * aDataValue,
                                 zlvNumberKind        aKind,
                                 stlFloat64         * aValue,
                                 stlErrorStack      * aErrorStack )
{
    // A NUMBER has no floating value at this point: aValue gets 0.0 only so that it is defined,
    // and callers must go on working from the image.
    if( aKind == ZLV_KIND_NUMBER )
    {
        *aValue = 0.0;
        return zlvCheckNumberImage( aDataValue, aErrorStack );
    }

    // For the binary kinds the check and the read are one step, so after a success aValue holds
    // the value. Infinities and NaN pass here; each target decides about them itself.
    return zlvReadFloating( aDataValue, aKind, aValue, aErrorStack );
}

/*
 * Text
 */

/* Renders with the data-type layer; on a local stack when a failure only means "does not fit". */
static stlStatus zlvRender( zlsStmt           * aStmt,
                            zlcValueBlockNode * aValueBlock,
                            dtlDataValue      * aDataValue,
                            stlInt64            aAvailable,
                            stlChar           * aText,
                            stlInt64          * aLength,
                            stlErrorStack     * aErrorStack )
{
    // Zero for both is what the data-type layer gets when the caller has no value block, or one
    // without a block.
    stlInt64 sPrecision = 0;
    stlInt64 sScale = 0;

    if( ( aValueBlock != NULL ) && ( aValueBlock->mBlock != NULL ) )
    {
        sPrecision = aValueBlock->mBlock->mPrecision;
        sScale = aValueBlock->mBlock->mScale;
    }

    // aAvailable limits the characters written to aText, and the layer chooses the form that fits
    // it. Errors go to the stack the caller chose, which lets zlvMakeNumberText keep a failed
    // attempt to itself.
    return dtlToStringDataValue( aDataValue,
                                 sPrecision,
                                 sScale,
                                 aAvailable,
                                 aText,
                                 aLength,
                                 &aStmt->mDbc->mClientFuncVector,
                                 aStmt,
                                 aErrorStack );
}

/* A DOUBLE's or REAL's digits: every one it needs to come back (aRoundTrip), or the type's own 15 (6). */
static void zlvMakeFloatText( zlvNumberKind aKind, stlFloat64 aFloating, stlBool aRoundTrip, dtlFloatText * aText )
{
    // The kind matters because the digits belong to the original width. The REAL nearest to 0.1
    // widens to about 0.10000000149; as a float it needs only the digit 1, as a double it would
    // show the noise.
    if( aKind == ZLV_KIND_DOUBLE )
    {
        if( aRoundTrip == STL_TRUE )
        {
            dtlMakeRoundTripFloat64Text( aFloating, aText );
        }
        else
        {
            dtlMakeFloat64Text( aFloating, aText );
        }
    }
    else if( aRoundTrip == STL_TRUE )
    {
        // The cast undoes the widening done by zlvReadFloating and loses nothing for a REAL.
        dtlMakeRoundTripFloat32Text( (stlFloat32)aFloating, aText );
    }
    else
    {
        dtlMakeFloat32Text( (stlFloat32)aFloating, aText );
    }
}

/* A NUMBER through the data-type layer; a DOUBLE or REAL from the digits it was given, made once. */
static stlStatus zlvRenderNumber( zlsStmt            * aStmt,
                                  zlcValueBlockNode  * aValueBlock,
                                  dtlDataValue       * aDataValue,
                                  const dtlFloatText * aFloatText,
                                  stlInt64             aAvailable,
                                  stlChar            * aText,
                                  stlInt64           * aLength,
                                  stlErrorStack      * aErrorStack )
{
    // A NULL aFloatText is the mark of a NUMBER. For the binary kinds the digits were already
    // chosen, so the text agrees with the lengths measured from the same digits.
    if( aFloatText != NULL )
    {
        return dtlFloatTextToString( aFloatText, aAvailable, aText, aLength, aErrorStack );
    }
    return zlvRender( aStmt, aValueBlock, aDataValue, aAvailable, aText, aLength, aErrorStack );
}

/*
 * The text of the value within aUsable characters.  aText receives
 * *aDelivered characters; *aFull is the length to report (the whole text's
 * when fraction digits were lost, then *aCut is set).
 */
static stlStatus zlvMakeNumberText( zlsStmt           * aStmt,
                                    zlcValueBlockNode * aValueBlock,
                                    dtlDataValue      * aDataValue,
                                    zlvNumberKind       aKind,
                                    stlFloat64          aFloating,
                                    stlInt64            aUsable,
                                    stlChar           * aText,
                                    stlInt64          * aDelivered,
                                    stlInt64          * aFull,
                                    stlBool           * aCut,
                                    stlErrorStack     * aErrorStack )
{
    // Used for a NUMBER only; for the binary kinds the bytes are not a NUMERIC image and aFloating
    // is used instead.
    const stlUInt8 * sImage = (const stlUInt8 *)aDataValue->mValue;
    stlErrorStack    sLocalStack;
    dtlFloatText     sFloatText;
    dtlFloatText   * sFloat = NULL;
    // Three lengths steer everything below: sMin is the least that keeps the integer part, sPlain
    // is that of the plain text and sExponent that of the exponent form.
    stlInt64         sMin = 1;
    stlInt64         sPlain = 1;
    stlInt64         sExponent = 1;
    stlInt64         sNeeded;
    stlInt64         sRoom;
    /* the length of the whole text when only a shorter one had room; 0 otherwise */
    stlInt64         sWhole = 0;
    // Decides whether digits may be dropped at all. For a NUMBER of two digit pairs, 12 and 34
    // (length 3), a base-100 exponent of 1 gives 1234, an integer; an exponent of 0 gives 12.34, a
    // fraction.
    stlBool          sIsInteger;

    *aCut = STL_FALSE;

    if( aKind == ZLV_KIND_NUMBER )
    {
        // Relies on zlvCheckSource having passed the image, since the lengths are worked out from
        // its bytes.
        dtlGetStringLengthFromNumeric( aDataValue, &sMin, &sPlain, &sExponent );
        /* an integer: the base-100 exponent reaches the last digit pair */
        sIsInteger = ( ( aDataValue->mLength == 1 ) ||
                       ( dtlNumericExponent( sImage[0] ) >= aDataValue->mLength - 2 ) ) ? STL_TRUE : STL_FALSE;
        // Length 2 means a single digit pair. A pair of 7 or 70 has one significant digit, while
        // 75 has two and keeps its point, as in 7.5E+1. Without this correction an exponent form
        // that just fits would be counted one character too long.
        if( ( aDataValue->mLength == 2 ) &&
            ( ( dtlNumericDigit( sImage[0], sImage[1] ) < 10 ) ||
              ( ( dtlNumericDigit( sImage[0], sImage[1] ) % 10 ) == 0 ) ) )
        {
            /* one significant digit is written without a point: 1E+20 */
            sExponent--;
        }
        // Set for completeness of the branch; sRoom is consulted only for the binary kinds.
        sRoom = ZLV_NUMBER_TEXT_MAX;
    }
    else
    {
        // An infinity or NaN has no digits, so as text it ends in 22003 just like a value that
        // does not fit.
        STL_TRY_THROW( std::isfinite( aFloating ), RAMP_ERR_WHOLE );
        /* the digits serve the lengths and the text alike */
        sRoom = ( aKind == ZLV_KIND_DOUBLE ) ? ZLV_DOUBLE_TEXT_MAX : ZLV_REAL_TEXT_MAX;
        // From here on a non-NULL sFloat tells zlvRenderNumber to write these digits and not to
        // look at the image.
        sFloat = &sFloatText;
        // The round-trip digits are tried first; the shorter ones are taken only when neither form
        // of these fits.
        zlvMakeFloatText( aKind, aFloating, STL_TRUE, sFloat );
        dtlGetStringLengthFromFloatText( sFloat, &sMin, &sPlain, &sExponent );
        // Both forms must be too long before precision is given up. If only the plain text is too
        // long, the exponent form still delivers every digit and nothing is reported as cut.
        if( ( sPlain > aUsable ) && ( sExponent > aUsable ) )
        {
            // Remembered before the digits are replaced, because this is the length to report. A
            // plain text beyond sRoom could not be delivered into any buffer, so 1E+300, with 301
            // plain digits, reports the length of its exponent form.
            sWhole = ( sPlain <= sRoom ) ? sPlain : sExponent;
            // Overwrites the digits behind sFloat, so the lengths have to be taken again on the
            // next line; otherwise the tests below would measure one text and render another.
            zlvMakeFloatText( aKind, aFloating, STL_FALSE, sFloat );
            dtlGetStringLengthFromFloatText( sFloat, &sMin, &sPlain, &sExponent );
        }
        /* the least length counts the integer digits: equal to the plain one only for an integer */
        sIsInteger = ( sPlain == sMin ) ? STL_TRUE : STL_FALSE;
    }

    /* an integer needs all its digits, plain or in exponent form; a fraction its integer part */
    sNeeded = ( sIsInteger == STL_TRUE ) ? STL_MIN( sPlain, sExponent ) : sMin;
    // For the integer 1234567 the plain form needs 7 characters and 1.234567E+6 needs 11, so the
    // smaller, 7, is required. For the fraction 123.456 only the integer part is required. Below
    // that, 22003 is the answer, as a shortened text would show a wrong magnitude.
    STL_TRY_THROW( sNeeded <= aUsable, RAMP_ERR_WHOLE );

    // This also takes the shorter 15 (6) digit text of a binary value. It is then complete in
    // itself, yet sWhole is above 0, so it is reported as cut with the length of the round-trip
    // text.
    if( ( sPlain <= aUsable ) || ( sExponent <= aUsable ) )
    {
        /* the whole text fits in one of its forms */
        STL_TRY( zlvRenderNumber( aStmt, aValueBlock, aDataValue, sFloat, aUsable, aText, aDelivered, aErrorStack )
                 == STL_SUCCESS );
        *aFull = ( sWhole > 0 ) ? sWhole : *aDelivered;
        *aCut = ( sWhole > 0 ) ? STL_TRUE : STL_FALSE;
        // On this path a NUMBER reports exactly what it delivered, as sWhole stays 0 for it.
        return STL_SUCCESS;
    }

    /* only fraction digits can be lost from here on */
    *aCut = STL_TRUE;

    // Neither form fits, and the value is known to have fraction digits, because an integer in
    // this position has already failed the sNeeded test.
    if( aKind == ZLV_KIND_NUMBER )
    {
        *aFull = STL_MIN( sPlain, sExponent );
        // The plain text can simply be cut. 123.456 has a plain length of 7 against 10 for
        // 1.23456E+2; with 5 usable characters it is rendered in full, then delivered as 123.4
        // with 7 as the length to report. If the exponent form is the shorter one, a cut would
        // remove the exponent, so control goes on to the shortened rendering instead.
        if( sPlain <= sExponent )
        {
            /* the plain text cut after its integer part */
            STL_TRY( zlvRender( aStmt, aValueBlock, aDataValue, sPlain, aText, aFull, aErrorStack )
                     == STL_SUCCESS );
            *aDelivered = aUsable;
            // A bare point, or a minus and a point, is not a number. Both become a single 0; the
            // minus goes too, so that no negative zero is delivered. aFull keeps the length of the
            // whole text.
            if( ( ( aUsable == 1 ) && ( aText[0] == '.' ) ) ||
                ( ( aUsable == 2 ) && ( aText[0] == '-' ) && ( aText[1] == '.' ) ) )
            {
                /* a value below 1 cut before its first digit: truncated toward zero */
                aText[0] = '0';
                *aDelivered = 1;
            }
            // Returns early, so that the cut text is not rendered again by the exponent path
            // below.
            return STL_SUCCESS;
        }
    }
    else
    {
        *aFull = sWhole;
    }

    /* the exponent form shortened to fit, or nothing */
    STL_INIT_ERROR_STACK( &sLocalStack );
    // The renderer gets only aUsable characters and must shorten the number itself. Its own error
    // stays on sLocalStack and the caller sees 22003 instead, because the failure says only that
    // there was no room.
    STL_TRY_THROW( zlvRenderNumber( aStmt, aValueBlock, aDataValue, sFloat, aUsable, aText, aDelivered,
                                    &sLocalStack ) == STL_SUCCESS, RAMP_ERR_WHOLE );

    // aCut is still set and aFull holds the whole length, although *aDelivered characters form a
    // complete number.
    return STL_SUCCESS;

    // The common end for a value that is not finite, too little room for the whole digits, and a
    // shortened form that could not be made.
    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    // Failures of STL_TRY arrive here without a further push, as the called function has already
    // put its error on aErrorStack.
    STL_FINISH;

    return STL_FAILURE;
}

/* Usable characters of a narrow text target of B bytes. */
static stlInt64 zlvNarrowUsable( zlvNumberKind aKind, stlInt64 aBufferLength )
{
    // The cap follows the kind, so a large buffer does not let the renderer write beyond the local
    // text of the caller.
    stlInt64 sMax = ( aKind == ZLV_KIND_NUMBER ) ? ZLV_NUMBER_TEXT_MAX :
                    ( ( aKind == ZLV_KIND_DOUBLE ) ? ZLV_DOUBLE_TEXT_MAX : ZLV_REAL_TEXT_MAX );

    // One byte is kept for the terminator. A buffer of 10 bytes gives 9; one of 100 gives 46 for a
    // NUMBER and 24 for a DOUBLE. A length of 0 gives -1, which no text can meet, so
    // zlvMakeNumberText fails before the target is written.
    return ( aBufferLength - 1 < sMax ) ? ( aBufferLength - 1 ) : sMax;
}

// Builds the text in a local buffer and touches the target only after success, so a failed
// conversion leaves the application's buffer as it was. aLongVarying only affects how the target
// buffer and its length are found.
static stlStatus zlvNumberToChar( zlsStmt           * aStmt,
                                  zlcValueBlockNode * aValueBlock,
                                  dtlDataValue      * aDataValue,
                                  zlvNumberKind       aKind,
                                  stlBool             aLongVarying,
                                  stlInt64          * aOffset,
                                  void              * aTargetValuePtr,
                                  SQLLEN            * aIndicator,
                                  zldDescRec        * aArdRec,
                                  SQLRETURN         * aReturn,
                                  stlErrorStack     * aErrorStack )
{
    // The target itself cannot serve as the working buffer: a plain NUMBER text is rendered in
    // full before it is cut and may then be longer than the application's buffer.
    stlChar    sText[ZLV_NUMBER_TEXT_SIZE];
    void     * sBuffer;
    stlInt64   sBufferLength;
    stlInt64   sDelivered = 0;
    stlInt64   sFull = 0;
    stlBool    sCut = STL_FALSE;
    stlFloat64 sFloating = 0.0;

    // Has to precede the text making, which reads the image bytes without testing them again.
    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    // Gives the buffer and its length in bytes as they stand for this target type; only these two
    // are used below, not aTargetValuePtr.
    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, &sBuffer, &sBufferLength );

    STL_TRY( zlvMakeNumberText( aStmt, aValueBlock, aDataValue, aKind, sFloating,
                                zlvNarrowUsable( aKind, sBufferLength ),
                                sText, &sDelivered, &sFull, &sCut, aErrorStack ) == STL_SUCCESS );

    // sDelivered is at most the usable length, that is the buffer length less 1, so the terminator
    // on the next line still falls inside the buffer.
    stlMemmove( sBuffer, sText, (stlSize)sDelivered );
    ( (stlChar *)sBuffer )[sDelivered] = '\0';

    // Not an error: the text is delivered and the warning goes with it.
    if( sCut == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, ZLV_DETAIL_TEXT_TRUNCATED, aErrorStack );
    }
    // Reports sFull, not sDelivered, so that an application told of a cut can see how long the
    // whole text is. The terminator is not counted.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, sFull, sCut, aReturn );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The same path as zlvNumberToChar, with lengths counted in bytes at the borders and in characters
// inside. There is no long varying form here, so the buffer comes directly from the arguments.
static stlStatus zlvNumberToWchar( zlsStmt           * aStmt,
                                   zlcValueBlockNode * aValueBlock,
                                   dtlDataValue      * aDataValue,
                                   zlvNumberKind       aKind,
                                   stlInt64          * aOffset,
                                   void              * aTargetValuePtr,
                                   SQLLEN            * aIndicator,
                                   zldDescRec        * aArdRec,
                                   SQLRETURN         * aReturn,
                                   stlErrorStack     * aErrorStack )
{
    stlChar    sText[ZLV_NUMBER_TEXT_SIZE];
    stlChar  * sTarget = (stlChar *)aTargetValuePtr;
    // In bytes, not characters.
    stlInt64   sBufferLength = aArdRec->mOctetLength;
    // The maxima count characters and are the same as for narrow text, because the text is first
    // made narrow in sText.
    stlInt64   sMax = ( aKind == ZLV_KIND_NUMBER ) ? ZLV_NUMBER_TEXT_MAX :
                      ( ( aKind == ZLV_KIND_DOUBLE ) ? ZLV_DOUBLE_TEXT_MAX : ZLV_REAL_TEXT_MAX );
    stlInt64   sUsable;
    stlInt64   sDelivered = 0;
    stlInt64   sFull = 0;
    stlBool    sCut = STL_FALSE;
    stlFloat64 sFloating = 0.0;

    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    /* a buffer of fewer than 2 bytes has no room for any character */
    STL_TRY_THROW( sBufferLength >= 2, RAMP_ERR_WHOLE );
    // Two bytes go to the terminator and two to each character. 10 bytes leave room for 4
    // characters, and so do 11, as the odd byte is lost in the division. 2 bytes leave 0.
    sUsable = STL_MIN( ( sBufferLength - 2 ) / 2, sMax );

    STL_TRY( zlvMakeNumberText( aStmt, aValueBlock, aDataValue, aKind, sFloating, sUsable,
                                sText, &sDelivered, &sFull, &sCut, aErrorStack ) == STL_SUCCESS );

    // The text holds only digits, signs, a point and an exponent letter, so each character widens
    // to one two-byte unit.
    zlvWriteAsciiWide( sTarget, sText, sDelivered );

    if( sCut == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, ZLV_DETAIL_TEXT_TRUNCATED, aErrorStack );
    }
    // Doubled because the indicator is in bytes: a whole text of 7 characters is reported as 14,
    // even when fewer were delivered.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 2 * sFull, sCut, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The image bytes as the server sent them. */
static stlStatus zlvNumberToBinary( dtlDataValue  * aDataValue,
                                    zlvNumberKind   aKind,
                                    stlBool         aLongVarying,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    zldDescRec    * aArdRec,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    // Filled by the check and not used after it; the target receives the image, not this value.
    stlFloat64 sFloating;

    // A malformed image is refused here too, although its bytes would only be copied.
    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    // The result is returned as it is: zlvImageToBinary does its own reporting of length and
    // errors.
    return zlvImageToBinary( aLongVarying, aDataValue, aOffset, aTargetValuePtr, aIndicator, aArdRec,
                             aReturn, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * SQL_NUMERIC_STRUCT: NUMBER through its exact plain text, the binary
 * floating types through their text of 15 (REAL: 6) significant digits;
 * the structure carries the ARD's scale (zlvNumericStruct.cpp).
 */
static stlStatus zlvNumberToNumeric( zlsStmt           * aStmt,
                                     zlcValueBlockNode * aValueBlock,
                                     dtlDataValue      * aDataValue,
                                     zlvNumberKind       aKind,
                                     stlInt64          * aOffset,
                                     void              * aTargetValuePtr,
                                     SQLLEN            * aIndicator,
                                     zldDescRec        * aArdRec,
                                     SQLRETURN         * aReturn,
                                     stlErrorStack     * aErrorStack )
{
    /* the plain text of a NUMBER has at most 172 characters */
    stlChar    sText[192];
    // Must be the exact length of the text, as it is handed to the builder along with it.
    stlInt64   sLength = 0;
    // Only sPlain is used of the three; the other two are there because the length function fills
    // all of them.
    stlInt64   sPlain;
    stlInt64   sMin;
    stlInt64   sExponent;
    stlFloat64 sFloating = 0.0;
    stlBool    sTruncated = STL_FALSE;
    stlUInt8   sPrecision;

    if( aKind == ZLV_KIND_NUMBER )
    {
        /* this member tests the scale before the read offset */
        STL_TRY_THROW( ( aArdRec->mScale >= -128 ) && ( aArdRec->mScale <= 127 ), RAMP_ERR_NUMBER_SCALE );
    }

    // Nothing is left to deliver for this value, so the call ends as a success without touching
    // the structure. A NUMBER with a scale out of range has already failed before this point.
    if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    // Comes after the read-offset test, so an image is examined only when it is really going to be
    // converted.
    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    if( aKind == ZLV_KIND_NUMBER )
    {
        // The precision stored for a NUMBER is fixed and does not depend on how many digits the
        // value has.
        sPrecision = 38;
        dtlGetStringLengthFromNumeric( aDataValue, &sMin, &sPlain, &sExponent );
        // Offering exactly sPlain characters lets the whole plain text fit, so no digit is rounded
        // away before the ARD's scale is applied. STL_MIN keeps the limit within sText.
        STL_TRY( zlvRender( aStmt, aValueBlock, aDataValue, STL_MIN( sPlain, (stlInt64)STL_SIZEOF( sText ) ),
                            sText, &sLength, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // The structure holds digits and a scale, which an infinity or NaN does not have.
        STL_TRY_THROW( std::isfinite( sFloating ), RAMP_ERR_WHOLE );
        // The binary kinds have their scale checked here, after the read-offset test, while a
        // NUMBER had its own test before it. Keep the two places apart: they decide which outcome
        // wins when both apply.
        STL_TRY( zlvCheckNumericScale( aArdRec->mScale, aErrorStack ) == STL_SUCCESS );
        sPrecision = ( aKind == ZLV_KIND_DOUBLE ) ? 15 : 6;
        // The format writes one digit before the point, hence sPrecision - 1 after it. A REAL of
        // 1234.5 becomes 1.23450E+03, six significant digits in 11 characters.
        sLength = stlSnprintf( sText, STL_SIZEOF( sText ), "%1.*E", sPrecision - 1, sFloating );
    }

    // Both kinds meet here with a text, a length and a precision. sTruncated comes back set when
    // fraction digits were dropped to reach the scale, and is then passed on to the ending call.
    STL_TRY( zlvMakeCNumericFromString( aStmt,
                                        (SQL_NUMERIC_STRUCT *)aTargetValuePtr,
                                        sText,
                                        (stlInt32)sLength,
                                        sPrecision,
                                        aArdRec->mScale,
                                        &sTruncated,
                                        aErrorStack ) == STL_SUCCESS );

    /* the builder pushed the 01S07 itself */
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_NUMERIC, sTruncated, aReturn );

    return STL_SUCCESS;

    // Has its own label so that a bad scale is reported with its own detail text and not as a
    // value that did not fit.
    STL_CATCH( RAMP_ERR_NUMBER_SCALE )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_NUMBER_SCALE_OUT_OF_RANGE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Integer targets: the value truncated toward zero, then the range test;
 * dropped fraction digits give 01S07.
 */
static stlStatus zlvNumberToInteger( dtlDataValue          * aDataValue,
                                     zlvNumberKind           aKind,
                                     const zlvIntegerRange * aTarget,
                                     stlInt64              * aOffset,
                                     void                  * aTargetValuePtr,
                                     SQLLEN                * aIndicator,
                                     SQLRETURN             * aReturn,
                                     stlErrorStack         * aErrorStack )
{
    // Stays 0.0 for a NUMBER, which is converted from its image in the first branch below.
    stlFloat64 sFloating = 0.0;
    stlFloat64 sWhole;
    stlInt64   sValue = 0;
    stlUInt64  sUnsigned = 0;
    stlBool    sDropped = STL_FALSE;
    // An unsigned 8-byte target reaches values above 9223372036854775807, which sValue cannot
    // hold, so it is converted and stored through sUnsigned alone.
    stlBool    sUnsignedBig = ( ( aTarget->mWidth == 8 ) && ( aTarget->mSigned == STL_FALSE ) ) ? STL_TRUE : STL_FALSE;

    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    if( aKind == ZLV_KIND_NUMBER )
    {
        if( sUnsignedBig == STL_TRUE )
        {
            // The conversion itself has to refuse what does not fit 64 unsigned bits, as no range
            // test follows for this target.
            STL_TRY( dtlNumericToUInt64( aDataValue, &sUnsigned, &sDropped, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            // Every other target goes through a signed 64-bit value first; its narrower range is
            // tested before the store.
            STL_TRY( dtlNumericToInt64( aDataValue, &sValue, &sDropped, aErrorStack ) == STL_SUCCESS );
        }
    }
    else
    {
        // Must precede the cast to an integer, which is undefined in C++ for an infinity or NaN.
        STL_TRY_THROW( std::isfinite( sFloating ), RAMP_ERR_WHOLE );
        // Truncating before the range test lets 255.9 go into a target that ends at 255, with a
        // warning only. -3.7 becomes -3, not -4.
        sWhole = std::trunc( sFloating );
        sDropped = ( sWhole != sFloating ) ? STL_TRUE : STL_FALSE;

        if( aTarget->mWidth == 8 )
        {
            if( aTarget->mSigned == STL_TRUE )
            {
                // The upper bound is exclusive because 9223372036854775807 has no exact double; it
                // would round up to 9223372036854775808, and the cast of that value is undefined.
                // The lower bound is exact and belongs to the range.
                STL_TRY_THROW( ( sWhole >= -9223372036854775808.0 ) && ( sWhole < 9223372036854775808.0 ),
                               RAMP_ERR_WHOLE );
                sValue = (stlInt64)sWhole;
            }
            else
            {
                // A value such as -0.5 has become -0.0 by now, which compares equal to 0.0 and
                // passes as 0 with dropped digits; -1.0 fails.
                STL_TRY_THROW( ( sWhole >= 0.0 ) && ( sWhole < 18446744073709551616.0 ), RAMP_ERR_WHOLE );
                sUnsigned = (stlUInt64)sWhole;
            }
        }
        else
        {
            /* narrow targets: the bounds are exact doubles */
            STL_TRY_THROW( ( sWhole >= (stlFloat64)aTarget->mMin ) &&
                           ( sWhole <= (stlFloat64)aTarget->mMin + (stlFloat64)aTarget->mSpan ),
                           RAMP_ERR_WHOLE );
            // Can be cast only after the test above, which keeps it within the target's bounds.
            // With an mMin of -128 and an mSpan of 255 these are -128 and 127.
            sValue = (stlInt64)sWhole;
        }
    }

    // Selects the variable that was filled above; it must be the same test as the one that chose
    // the conversion.
    if( sUnsignedBig == STL_TRUE )
    {
        stlCopy8Bytes( aTargetValuePtr, &sUnsigned );
    }
    else
    {
        // For a NUMBER this is the only test against the target's own range, since
        // dtlNumericToInt64 knows only the 64-bit one. It stands before the store, so an out of
        // range value leaves the target as it was.
        STL_TRY_THROW( zlvIsInIntegerRange( sValue, aTarget ) == STL_TRUE, RAMP_ERR_WHOLE );
        zlvStoreInteger( sValue, aTarget->mWidth, aTargetValuePtr );
    }

    // Gets the error stack, unlike zlvEndFixedSqlToC, because dropped fraction digits have to be
    // told as 01S07 along with the result.
    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicator, aTarget->mWidth, sDropped, aReturn, aErrorStack );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Gives a 4-byte float. Lost precision is not reported, only a value too large for the type.
static stlStatus zlvNumberToFloat( dtlDataValue  * aDataValue,
                                   zlvNumberKind   aKind,
                                   stlInt64      * aOffset,
                                   void          * aTargetValuePtr,
                                   SQLLEN        * aIndicator,
                                   SQLRETURN     * aReturn,
                                   stlErrorStack * aErrorStack )
{
    stlFloat64 sFloating = 0.0;
    stlFloat32 sReal;

    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    // A NUMBER goes straight from its digits to a single, without a stop at double, which could
    // round it twice.
    if( aKind == ZLV_KIND_NUMBER )
    {
        STL_TRY( dtlNumericToFloat32( aDataValue, &sReal, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // The cast is exact for a REAL. A DOUBLE is rounded: 1E+300 becomes infinite and is
        // refused by the next test, while 1E-300 becomes 0 and is accepted.
        sReal = (stlFloat32)sFloating;
        /* a finite double too large for a single; infinities and NaN pass as they are */
        STL_TRY_THROW( !( std::isfinite( sFloating ) && std::isinf( sReal ) ), RAMP_ERR_WHOLE );
    }

    // Copied as bytes, so the application's address needs no alignment. It comes after the range
    // test, so a refused value writes nothing.
    stlCopy4Bytes( aTargetValuePtr, &sReal );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 4, STL_FALSE, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The widest floating target: a DOUBLE passes unchanged and a REAL is widened exactly, infinities
// and NaN included, so there is no range test here.
static stlStatus zlvNumberToDouble( dtlDataValue  * aDataValue,
                                    zlvNumberKind   aKind,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    stlFloat64 sFloating = 0.0;

    STL_TRY( zlvCheckSource( aDataValue, aKind, &sFloating, aErrorStack ) == STL_SUCCESS );

    // Replaces the 0.0 that zlvCheckSource left for a NUMBER; without this step the target would
    // receive zero.
    if( aKind == ZLV_KIND_NUMBER )
    {
        STL_TRY( dtlNumericToFloat64( aDataValue, &sFloating, aErrorStack ) == STL_SUCCESS );
    }

    // Shared by all three kinds, as sFloating holds the final value by now.
    stlCopy8Bytes( aTargetValuePtr, &sFloating );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 8, STL_FALSE, aReturn );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * NUMBER to one field of an interval.  The structure is cleared first, so
 * that a failed conversion leaves it zeroed.
 */
static stlStatus zlvNumberToInterval( dtlDataValue  * aDataValue,
                                      SQLINTERVAL     aIntervalType,
                                      stlInt64      * aOffset,
                                      void          * aTargetValuePtr,
                                      SQLLEN        * aIndicator,
                                      zldDescRec    * aArdRec,
                                      SQLRETURN     * aReturn,
                                      stlErrorStack * aErrorStack )
{
    SQL_INTERVAL_STRUCT * sInterval = (SQL_INTERVAL_STRUCT *)aTargetValuePtr;
    // Needed only as an argument of the check; a NUMBER has no floating value there.
    stlFloat64            sFloating;
    stlInt64              sValue = 0;
    stlBool               sDropped = STL_FALSE;
    stlInt32              sSecond = 0;
    stlInt32              sFraction = 0;
    stlBool               sIsNegative = STL_FALSE;

    stlMemset( sInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );

    // The kind is fixed, as the single-field interval members are made for NUMBER alone.
    STL_TRY( zlvCheckSource( aDataValue, ZLV_KIND_NUMBER, &sFloating, aErrorStack ) == STL_SUCCESS );
    // Gives the whole part for the field and notes in sDropped whether a fraction was lost; for a
    // field other than seconds that note stands as the result.
    STL_TRY( dtlNumericToInt64( aDataValue, &sValue, &sDropped, aErrorStack ) == STL_SUCCESS );

    // Runs for seconds too: it fills in the structure for the interval type from the whole part,
    // and the block below then replaces the sign and the second fields.
    STL_TRY( zlvMakeSingleFieldInterval( sInterval, aIntervalType, sValue, aArdRec->mDatetimeIntervalPrecision,
                                         aErrorStack ) == STL_SUCCESS );

    if( aIntervalType == SQL_IS_SECOND )
    {
        /* seconds with their fraction, cut to the ARD's fractional precision; none until they are known */
        sInterval->intval.day_second.second = 0;
        // Works from the image again because sValue has lost the fraction. It also sets sDropped
        // anew: 5.5 seconds lost its half in the whole-number conversion, but keeps it here if the
        // ARD's precision allows, and then deserves no warning.
        STL_TRY( dtlGetIntervalSecondInfoFromDtlNumericValue( aDataValue,
                                                              DTL_INTERVAL_INDICATOR_SECOND,
                                                              aArdRec->mDatetimeIntervalPrecision,
                                                              aArdRec->mPrecision,
                                                              &sSecond,
                                                              &sFraction,
                                                              &sIsNegative,
                                                              &sDropped,
                                                              aErrorStack ) == STL_SUCCESS );
        // The sign has to come from this second reading: for -0.5 the whole part is 0, which
        // carries no sign.
        sInterval->interval_sign = ( sIsNegative == STL_TRUE ) ? SQL_TRUE : SQL_FALSE;
        sInterval->intval.day_second.second = (SQLUINTEGER)sSecond;
        // ODBC counts the fraction in billionths of a second, and the factor brings millionths to
        // that unit: half a second is 500000, stored as 500000000. The largest, 999999000, still
        // fits 32 bits.
        sInterval->intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
    }

    // The indicator gets the size of the interval structure, whichever field was filled.
    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_INTERVAL, sDropped, aReturn, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The multi-field interval targets: no value has a representation there. */
static stlStatus zlvNumberToMultiInterval( const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    // The source image is not examined and the target not cleared, since the outcome does not
    // depend on the value. aDetail may be NULL, as it is for the DOUBLE members.
    zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, aDetail, aErrorStack );
    return STL_FAILURE;
}

/* NUMERIC targets run the read-offset test themselves, after the NUMBER scale test. */
#define ZLV_NUMERIC_MEMBER( aName, aKind )                                       \
    ZLV_DECLARE_SQL_TO_C( aName )                                                \
    {                                                                            \
        (void)aIpdRec;                                                           \
        return zlvNumberToNumeric( aStmt, aValueBlock, aDataValue, aKind, aOffset, \
                                   aTargetValuePtr, aIndicator, aArdRec, aReturn, aErrorStack ); \
    }

// Passes three parameters of the generated member by name, so it works only inside one. The
// workers that use it must keep these three next to each other and in this order.
#define ZLV_NUMBER_ARGS   aOffset, aTargetValuePtr, aIndicator
// Makes the conversions that all three sources have. The source name is pasted into each member
// name, so Real yields zlvSqlRealToCChar, and the kind is a constant in each call. The integer
// targets differ only in the range object they pass. A new target common to the three sources
// belongs here; it needs a worker that takes the kind.
#define ZLV_NUMBER_FAMILY( aSource, aKind, aMultiDetail )                                                      \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCChar,                                                             \
        zlvNumberToChar( aStmt, aValueBlock, aDataValue, aKind, STL_FALSE, ZLV_NUMBER_ARGS, aArdRec,           \
                         aReturn, aErrorStack ) )                                                              \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCLongVarChar,                                                      \
        zlvNumberToChar( aStmt, aValueBlock, aDataValue, aKind, STL_TRUE, ZLV_NUMBER_ARGS, aArdRec,            \
                         aReturn, aErrorStack ) )                                                              \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCWchar,                                                            \
        zlvNumberToWchar( aStmt, aValueBlock, aDataValue, aKind, ZLV_NUMBER_ARGS, aArdRec, aReturn,            \
                          aErrorStack ) )                                                                      \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCBinary,                                                           \
        zlvNumberToBinary( aDataValue, aKind, STL_FALSE, ZLV_NUMBER_ARGS, aArdRec, aReturn, aErrorStack ) )    \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCLongVarBinary,                                                    \
        zlvNumberToBinary( aDataValue, aKind, STL_TRUE, ZLV_NUMBER_ARGS, aArdRec, aReturn, aErrorStack ) )     \
    ZLV_NUMERIC_MEMBER( zlvSql##aSource##ToCNumeric, aKind )                                                   \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCBit,                                                              \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeBit, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )             \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCUTinyInt,                                                         \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeUTinyInt, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )        \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCSTinyInt,                                                         \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeSTinyInt, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )        \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCUShort,                                                           \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeUShort, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )          \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCSShort,                                                           \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeSShort, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )          \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCULong,                                                            \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeULong, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )           \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCSLong,                                                            \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeSLong, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )           \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCUBigInt,                                                          \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeUBigInt, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )         \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCSBigInt,                                                          \
        zlvNumberToInteger( aDataValue, aKind, &gZlvRangeSBigInt, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )         \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCFloat,                                                            \
        zlvNumberToFloat( aDataValue, aKind, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )                         \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCDouble,                                                           \
        zlvNumberToDouble( aDataValue, aKind, ZLV_NUMBER_ARGS, aReturn, aErrorStack ) )                        \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalYearToMonth,                                              \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalDayToHour,                                                \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalDayToMinute,                                              \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalDayToSecond,                                              \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalHourToMinute,                                             \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalHourToSecond,                                             \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCIntervalMinuteToSecond,                                           \
        zlvNumberToMultiInterval( aMultiDetail, aErrorStack ) )

// The single-field interval members are not part of the family: they are made below for Numeric
// alone.
ZLV_NUMBER_FAMILY( Numeric, ZLV_KIND_NUMBER, ZLV_DETAIL_NO_INTERVAL_REPRESENTATION )
ZLV_NUMBER_FAMILY( Double, ZLV_KIND_DOUBLE, NULL )
ZLV_NUMBER_FAMILY( Real, ZLV_KIND_REAL, ZLV_DETAIL_NO_INTERVAL_REPRESENTATION )

#define ZLV_NUMBER_INTERVAL_MEMBER( aName, aType )                                                             \
    ZLV_SQL_TO_C_MEMBER( aName, zlvNumberToInterval( aDataValue, aType, ZLV_NUMBER_ARGS, aArdRec, aReturn,    \
                                                   aErrorStack ) )

ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalYear, SQL_IS_YEAR )
ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalMonth, SQL_IS_MONTH )
ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalDay, SQL_IS_DAY )
ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalHour, SQL_IS_HOUR )
ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalMinute, SQL_IS_MINUTE )
ZLV_NUMBER_INTERVAL_MEMBER( zlvSqlNumericToCIntervalSecond, SQL_IS_SECOND )
