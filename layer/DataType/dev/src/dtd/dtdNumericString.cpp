/*
 * dtdNumericString.cpp: NUMERIC images as text: the plain and exponent
 * forms, the renderings the casts use, text lengths and the display
 * resize of numeric text.  Digits come two at a time from the digit-byte
 * table; nothing divides per digit and nothing allocates.
 */
#include <dtdNumeric.h>

#define DTD_NUMERIC_MAX_SIGNIFICANT  ( 2 * DTL_NUMERIC_MAX_DIGIT_COUNT )

/* The decoded facts of a checked, non-zero image. */
typedef struct dtdNumericView
{
    // Borrowed from the caller's value, so the view is good only while that value lives. Byte 0
    // carries the sign and the exponent, and the digit bytes are mImage[1] to mImage[n].
    const stlUInt8 * mImage;
    // Indexed by the raw digit byte, giving its two digits as characters. A digit byte reads
    // differently under each sign, so positive and negative values each have a table.
    const stlChar ( * mDigitString )[3];
    stlInt32         mSign;          /* 1 for a negative value */
    stlInt32         mDigitCount;    /* n digit bytes */
    // A power of 100, not of 10: the first digit byte counts units of 100^e. 12.5 is the pairs 12
    // and 50 with e = 0, and 500 is the single pair 05 with e = 1.
    stlInt32         mExponent;      /* e */
    stlInt32         mLeadZero;      /* l: the first byte has a leading zero */
    stlInt32         mTrailZero;     /* t: the last byte ends in a zero */
} dtdNumericView;

// Needs an image that passed dtdCheckNumericImage and is not zero, because the first and last
// digit bytes are read without a test. The sign must be set before the table is picked, and the
// table before the two zero flags are read through it.
static void dtdNumericMakeView( const dtlDataValue * aValue, dtdNumericView * aView )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;

    aView->mImage = sImage;
    aView->mSign = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 0 : 1;
    aView->mDigitString = aView->mSign ? dtdNumericNegDigitString : dtdNumericPosDigitString;
    aView->mDigitCount = (stlInt32)aValue->mLength - 1;
    aView->mExponent = dtlNumericExponent( sImage[0] );
    aView->mLeadZero = ( aView->mDigitString[sImage[1]][0] == '0' ) ? 1 : 0;
    aView->mTrailZero = ( aView->mDigitString[sImage[aView->mDigitCount]][1] == '0' ) ? 1 : 0;
}

// Must agree exactly with what dtdNumericWritePlain writes: callers compare this result with their
// room, and the writer then runs without bounds checks. Change the two together.
static stlInt64 dtdNumericPlainLength( const dtdNumericView * aView )
{
    stlInt64 n = aView->mDigitCount;
    stlInt64 e = aView->mExponent;

    // Below 1 the text is the point, -e - 1 pairs of zeros and the digit pairs. A leading zero is
    // a real decimal place here and is counted: .0005 has n = 1, e = -2 and gives 1 + 2 * 2 = 5.
    if( e < 0 )
    {
        return aView->mSign + 1 + 2 * ( n - 1 - e ) - aView->mTrailZero;
    }
    // Digits on both sides of the point, so the outer zeros of both end bytes go. 12.5 has n = 2,
    // e = 0 and a trailing zero: 1 + 4 - 1 = 4.
    if( e < n - 1 )
    {
        return aView->mSign + 1 + 2 * n - aView->mLeadZero - aView->mTrailZero;
    }
    // An integer keeps its trailing zero and gains a pair of zeros for each power of 100 below the
    // last byte. 500 has n = 1, e = 1 and a leading zero: 2 - 1 + 2 = 3.
    return aView->mSign + 2 * n - aView->mLeadZero + 2 * ( e - n + 1 );
}

/* The last digit byte of a fraction: its trailing "0" is not written (the text ends exactly at the room). */
static stlChar * dtdNumericWriteLastByte( const dtdNumericView * aView, stlChar * aPos )
{
    const stlChar * sDigits = aView->mDigitString[aView->mImage[aView->mDigitCount]];

    *aPos++ = sDigits[0];
    if( aView->mTrailZero == 0 )
    {
        *aPos++ = sDigits[1];
    }
    return aPos;
}

/* Writes the plain form; the caller made room for dtdNumericPlainLength characters. */
static stlInt64 dtdNumericWritePlain( const dtdNumericView * aView, stlChar * aBuffer )
{
    const stlUInt8 * sImage = aView->mImage;
    stlInt32         n = aView->mDigitCount;
    stlInt32         e = aView->mExponent;
    stlChar        * sPos = aBuffer;
    stlInt32         i;

    if( aView->mSign )
    {
        *sPos++ = '-';
    }

    if( e < 0 )
    {
        *sPos++ = '.';
        // The pairs between the point and the first digit byte are not stored in the image. With e
        // = -1 there are none, with e = -2 one.
        for( i = 0; i < -e - 1; i++ )
        {
            *sPos++ = '0';
            *sPos++ = '0';
        }
        // Stops before byte n, which dtdNumericWriteLastByte writes without its trailing zero.
        // Byte 1 is written with its leading zero, since .05 and .5 differ.
        for( i = 1; i < n; i++ )
        {
            *sPos++ = aView->mDigitString[sImage[i]][0];
            *sPos++ = aView->mDigitString[sImage[i]][1];
        }
        sPos = dtdNumericWriteLastByte( aView, sPos );
    }
    else
    {
        // In front of an integer part the leading zero is dropped, so the pair 05 writes as 5.
        if( aView->mLeadZero == 0 )
        {
            *sPos++ = aView->mDigitString[sImage[1]][0];
        }
        *sPos++ = aView->mDigitString[sImage[1]][1];

        if( e < n - 1 )
        {
            // Bytes 1 to e + 1 are the integer part, their weights running from 100^e down to
            // 100^0. Byte 1 is already written, so the loop starts at 2.
            for( i = 2; i <= e + 1; i++ )
            {
                *sPos++ = aView->mDigitString[sImage[i]][0];
                *sPos++ = aView->mDigitString[sImage[i]][1];
            }
            *sPos++ = '.';
            for( i = e + 2; i < n; i++ )
            {
                *sPos++ = aView->mDigitString[sImage[i]][0];
                *sPos++ = aView->mDigitString[sImage[i]][1];
            }
            sPos = dtdNumericWriteLastByte( aView, sPos );
        }
        else
        {
            // Each pair is written whole, the last one too: its trailing zero belongs to the
            // integer, as in 50.
            for( i = 2; i <= n; i++ )
            {
                *sPos++ = aView->mDigitString[sImage[i]][0];
                *sPos++ = aView->mDigitString[sImage[i]][1];
            }
            // Fills the pairs between the last stored byte and the units. Nothing is added when e
            // = n - 1.
            for( i = 0; i < e - n + 1; i++ )
            {
                *sPos++ = '0';
                *sPos++ = '0';
            }
        }
    }
    return sPos - aBuffer;
}

/* Length of "E", the sign and the exponent without leading zeros. */
static stlInt64 dtdExponentSuffixLength( stlInt64 aExponent )
{
    stlInt64 sAbs = ( aExponent < 0 ) ? -aExponent : aExponent;
    // Starts at 3 for the letter, the sign and one digit, so an exponent of 0 still counts as E+0.
    // -120 is divided twice and gives 5, the length of E-120.
    stlInt64 sLength = 3;

    for( ; sAbs >= 10; sAbs /= 10 )
    {
        sLength++;
    }
    return sLength;
}

// Returns the number of characters written and adds no terminator. There is no bounds check;
// callers reserve the room with dtdExponentSuffixLength first.
static stlInt64 dtdWriteExponentSuffix( stlInt64 aExponent, stlChar * aBuffer )
{
    stlChar  sDigits[20];
    stlInt64 sAbs = ( aExponent < 0 ) ? -aExponent : aExponent;
    stlInt32 sCount = 0;
    stlInt64 sLength = 0;

    // Exponents within the table are copied ready made, indexed by the exponent itself with no
    // offset. The others are built by hand below.
    if( ( aExponent >= DTD_NUMBER_EXPONENT_MIN ) && ( aExponent <= DTD_NUMBER_EXPONENT_MAX ) )
    {
        stlMemmove( aBuffer, dtdNumberExponentString[aExponent].mString,
                    (stlSize)dtdNumberExponentString[aExponent].mLength );
        return dtdNumberExponentString[aExponent].mLength;
    }

    aBuffer[sLength++] = 'E';
    aBuffer[sLength++] = ( aExponent < 0 ) ? '-' : '+';
    do
    {
        // The remainders come out lowest digit first, so they are collected here and copied back
        // in reverse. The loop tests at its end so that 0 would still give one digit.
        sDigits[sCount++] = (stlChar)( '0' + sAbs % 10 );
        sAbs /= 10;
    } while( sAbs > 0 );
    while( sCount > 0 )
    {
        aBuffer[sLength++] = sDigits[--sCount];
    }
    return sLength;
}

/*
 * The exponent form of significant digits ('0'..'9') within aRoom
 * characters after the sign: as many digits as fit, rounded half up on the
 * next one, trailing zeros removed.  Fails (STL_FALSE) when not even one
 * digit with its suffix fits.
 */
static stlBool dtdWriteExponentForm( stlBool         aIsNegative,
                                     const stlChar * aDigits,
                                     stlInt32        aDigitCount,
                                     stlInt64        aExponent,
                                     stlInt64        aAvailableSize,
                                     stlChar       * aBuffer,
                                     stlInt64      * aLength )
{
    stlChar  sMantissa[DTL_NUMERIC_STRING_MAX_SIZE + 2];
    // The sign is taken off first, so the limits below count only the mantissa and its suffix.
    stlInt64 sRoom = aAvailableSize - ( aIsNegative ? 1 : 0 );
    stlInt64 sSuffixLength = dtdExponentSuffixLength( aExponent );
    stlInt64 sKeep;
    stlInt64 sPos = 0;
    stlInt64 i;

    // The shortest form is one digit and a three-character suffix, such as 4E+4. This exit and the
    // one after rounding both come before the first write to aBuffer, so a failure leaves the
    // buffer and *aLength as they were.
    if( ( sRoom < 4 ) || ( sRoom <= sSuffixLength ) )
    {
        return STL_FALSE;
    }

    sKeep = sRoom - sSuffixLength;
    // More than one free place means one goes to the point. With exactly two free, only one digit
    // is kept, and no point is written after all.
    if( sKeep > 1 )
    {
        sKeep--;
    }
    sKeep = STL_MIN( sKeep, (stlInt64)aDigitCount );
    // Keeps the copy within sMantissa, whatever digit count the caller passes.
    sKeep = STL_MIN( sKeep, (stlInt64)DTL_NUMERIC_STRING_MAX_SIZE );
    stlMemmove( sMantissa, aDigits, (stlSize)sKeep );

    if( ( sKeep < aDigitCount ) && ( aDigits[sKeep] >= '5' ) )
    {
        // Carries through the nines: 1996 kept to three digits is 199 with a 6 next, which becomes
        // 200 and later trims to 2.
        for( i = sKeep - 1; ( i >= 0 ) && ( sMantissa[i] == '9' ); i-- )
        {
            sMantissa[i] = '0';
        }
        // The kept digits were all nines, so the value becomes 1 times the next power of ten. The
        // suffix has to be measured again because it may have grown: 96 with exponent 9 in 4
        // characters would become 1E+10, which needs 5, and fails.
        if( i < 0 )
        {
            sMantissa[0] = '1';
            sKeep = 1;
            aExponent++;
            sSuffixLength = dtdExponentSuffixLength( aExponent );
            if( 1 + sSuffixLength > sRoom )
            {
                return STL_FALSE;
            }
        }
        else
        {
            sMantissa[i]++;
        }
    }
    // Removes zeros left by the carry as well as those in the input. The first digit always stays.
    while( ( sKeep > 1 ) && ( sMantissa[sKeep - 1] == '0' ) )
    {
        sKeep--;
    }

    if( aIsNegative )
    {
        aBuffer[sPos++] = '-';
    }
    aBuffer[sPos++] = sMantissa[0];
    if( sKeep > 1 )
    {
        aBuffer[sPos++] = '.';
        stlMemmove( &aBuffer[sPos], &sMantissa[1], (stlSize)( sKeep - 1 ) );
        sPos += sKeep - 1;
    }
    sPos += dtdWriteExponentSuffix( aExponent, &aBuffer[sPos] );
    *aLength = sPos;
    return STL_TRUE;
}

// Returns STL_FAILURE itself, so callers can push the error and leave in one statement.
static stlStatus dtdPushBufferTooSmall( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Zero is "0" when there is room for it. */
static stlStatus dtdWriteNumericZero( stlInt64        aAvailableSize,
                                      stlChar       * aBuffer,
                                      stlInt64      * aLength,
                                      stlErrorStack * aErrorStack )
{
    if( aAvailableSize < 1 )
    {
        return dtdPushBufferTooSmall( aErrorStack );
    }
    aBuffer[0] = '0';
    *aLength = 1;
    return STL_SUCCESS;
}

// Shared last resort for values whose plain form does not fit. Digits beyond the room are rounded
// away without notice; the error is raised only when dtdWriteExponentForm cannot place even one
// digit.
static stlStatus dtdNumericExponentFallback( const dtdNumericView * aView,
                                             stlInt64               aAvailableSize,
                                             stlChar              * aBuffer,
                                             stlInt64             * aLength,
                                             stlErrorStack        * aErrorStack )
{
    dtdNumericDecimalText sText;

    dtdNumericToDecimalText( aView->mImage, aView->mDigitCount + 1, &sText );
    if( dtdWriteExponentForm( sText.mIsNegative, sText.mDigits, sText.mDigitCount, sText.mExponent,
                              aAvailableSize, aBuffer, aLength ) == STL_FALSE )
    {
        return dtdPushBufferTooSmall( aErrorStack );
    }
    return STL_SUCCESS;
}

// Plain form when all of it fits, otherwise straight to the exponent form, without trying a
// shortened fraction. 123.456 in 6 characters gives 1.2E+2, where dtdCastNumericToString gives
// 123.46.
stlStatus dtdToStringFromNumeric( const dtlDataValue * aValue,
                                  stlInt64             aAvailableSize,
                                  stlChar            * aBuffer,
                                  stlInt64           * aLength,
                                  stlErrorStack      * aErrorStack )
{
    dtdNumericView sView;

    // Has to come first: dtdNumericMakeView indexes the image by its length and its bytes without
    // testing them.
    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );
    if( dtlNumericIsZero( aValue ) )
    {
        return dtdWriteNumericZero( aAvailableSize, aBuffer, aLength, aErrorStack );
    }

    dtdNumericMakeView( aValue, &sView );
    if( dtdNumericPlainLength( &sView ) <= aAvailableSize )
    {
        *aLength = dtdNumericWritePlain( &sView, aBuffer );
        return STL_SUCCESS;
    }
    return dtdNumericExponentFallback( &sView, aAvailableSize, aBuffer, aLength, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// The strict variant: it neither rounds nor turns to the exponent form. 123.456 in 6 characters
// fails with the buffer unwritten, since the length is compared before anything is stored.
stlStatus dtdCastNumericToNonTruncateString( const dtlDataValue * aValue,
                                             stlInt64             aAvailableSize,
                                             stlChar            * aBuffer,
                                             stlInt64           * aLength,
                                             stlErrorStack      * aErrorStack )
{
    dtdNumericView sView;

    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );
    if( dtlNumericIsZero( aValue ) )
    {
        return dtdWriteNumericZero( aAvailableSize, aBuffer, aLength, aErrorStack );
    }

    dtdNumericMakeView( aValue, &sView );
    if( dtdNumericPlainLength( &sView ) > aAvailableSize )
    {
        return dtdPushBufferTooSmall( aErrorStack );
    }
    *aLength = dtdNumericWritePlain( &sView, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Rounds written digits ('0'..'9' and '.') half up from their end; STL_TRUE when the carry passed them all. */
static stlBool dtdRoundWrittenDigits( stlChar * aFirst, stlChar * aEnd )
{
    stlChar * sPos;

    for( sPos = aEnd - 1; sPos >= aFirst; sPos-- )
    {
        // The point is stepped over so that a carry can pass from the fraction into the integer
        // digits: 12.99 becomes 13.00.
        if( *sPos == '.' )
        {
            continue;
        }
        if( *sPos != '9' )
        {
            ( *sPos )++;
            return STL_FALSE;
        }
        *sPos = '0';
    }
    // By now every digit is '0' and the leading 1 is still missing. The caller must write it,
    // because only the caller knows whether there is room for one more place.
    return STL_TRUE;
}

// Tries the full plain form first. A value with a fraction then keeps its integer digits and loses
// decimals by rounding; a value below 1 becomes either the exponent form or a rounded fraction.
// Integers that are too long, and whatever none of these can place, end in the exponent form,
// which may fail.
stlStatus dtdCastNumericToString( const dtlDataValue * aValue,
                                  stlInt64             aAvailableSize,
                                  stlChar            * aBuffer,
                                  stlInt64           * aLength,
                                  stlErrorStack      * aErrorStack )
{
    dtdNumericView        sView;
    dtdNumericDecimalText sText;
    stlInt64              sIntDigits;
    stlInt64              sRoom;
    stlInt64              sZeros;
    stlInt64              sWidth;
    stlInt64              sFrac;
    stlInt64              sPos;
    stlInt64              sPoint;
    stlInt64              w;
    stlInt64              i;

    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );
    if( dtlNumericIsZero( aValue ) )
    {
        return dtdWriteNumericZero( aAvailableSize, aBuffer, aLength, aErrorStack );
    }

    dtdNumericMakeView( aValue, &sView );
    if( dtdNumericPlainLength( &sView ) <= aAvailableSize )
    {
        *aLength = dtdNumericWritePlain( &sView, aBuffer );
        return STL_SUCCESS;
    }

    dtdNumericToDecimalText( sView.mImage, sView.mDigitCount + 1, &sText );
    sRoom = aAvailableSize - sView.mSign;

    if( ( sView.mExponent >= 0 ) && ( sView.mExponent < sView.mDigitCount - 1 ) )
    {
        /* integer and fraction digits: cut the fraction, rounding */
        sIntDigits = sText.mExponent + 1;
        // Integer digits are never cut. If they do not all fit, control falls to the exponent form
        // at the end.
        if( sIntDigits <= sRoom )
        {
            sPos = 0;
            if( sView.mSign )
            {
                aBuffer[sPos++] = '-';
            }
            stlMemmove( &aBuffer[sPos], sText.mDigits, (stlSize)sIntDigits );
            sPos += sIntDigits;
            sFrac = 0;
            // Remembers where the integer part ends, so that the trimming below cannot reach into
            // it.
            sPoint = sPos;
            // With the room used up by the integer digits no point is written: 123.456 in 3
            // characters is 123. With one place more, the point is written with no digit after it
            // and is taken back below.
            if( sIntDigits < sRoom )
            {
                aBuffer[sPos++] = '.';
                sFrac = STL_MIN( sRoom - sIntDigits - 1, (stlInt64)sText.mDigitCount - sIntDigits );
                stlMemmove( &aBuffer[sPos], &sText.mDigits[sIntDigits], (stlSize)sFrac );
                sPos += sFrac;
            }
            // Looks at the first digit left out. The count is tested first, because there may be
            // no such digit.
            if( ( sIntDigits + sFrac < sText.mDigitCount ) && ( sText.mDigits[sIntDigits + sFrac] >= '5' ) )
            {
                // The range starts after the sign, so the carry meets only digits and the point. A
                // positive 99.96 in 4 characters is written as 99.9, the next digit is 6, and the
                // carry passes every digit.
                if( dtdRoundWrittenDigits( &aBuffer[sView.mSign], &aBuffer[sPos] ) )
                {
                    /* all nines: 1 and a zero for each integer digit, or the exponent form */
                    if( 1 + sIntDigits > sRoom )
                    {
                        return dtdNumericExponentFallback( &sView, aAvailableSize, aBuffer, aLength, aErrorStack );
                    }
                    // Writes over the old digits and the point; what remains of the fraction is
                    // cut off by the length.
                    aBuffer[sView.mSign] = '1';
                    for( i = 0; i < sIntDigits; i++ )
                    {
                        aBuffer[sView.mSign + 1 + i] = '0';
                    }
                    *aLength = sView.mSign + 1 + sIntDigits;
                    return STL_SUCCESS;
                }
            }
            /* trailing zeros and the point go, never into the integer digits */
            while( ( sPos > sPoint + 1 ) && ( aBuffer[sPos - 1] == '0' ) )
            {
                sPos--;
            }
            // A bare point goes too. 120.04 in 5 characters is cut to 120.0, then trimmed to 120.
            // and finally to 120.
            if( ( sPos == sPoint + 1 ) && ( aBuffer[sPoint] == '.' ) )
            {
                sPos--;
            }
            *aLength = sPos;
            return STL_SUCCESS;
        }
    }
    else if( sView.mExponent < 0 )
    {
        /* below 1: the exponent form when every significant digit fits in it */
        w = 2 * (stlInt64)( -sView.mExponent ) - sView.mTrailZero;
        w = ( w <= 10 ) ? 2 : ( ( w <= 100 ) ? 3 : 4 );
        if( sView.mSign + sText.mDigitCount + 1 + w <= aAvailableSize )
        {
            return dtdNumericExponentFallback( &sView, aAvailableSize, aBuffer, aLength, aErrorStack );
        }

        // A decimal exponent of -1 means the first digit follows the point directly; -3 means two
        // zeros come between.
        sZeros = -(stlInt64)sText.mExponent - 1;
        sWidth = 1 + sZeros;   /* the point and the zeros before the first digit */
        // Strictly greater, so at least one significant digit fits behind the zeros.
        if( sRoom > sWidth )
        {
            sPos = 0;
            if( sView.mSign )
            {
                aBuffer[sPos++] = '-';
            }
            aBuffer[sPos++] = '.';
            for( i = 0; i < sZeros; i++ )
            {
                aBuffer[sPos++] = '0';
            }
            sFrac = STL_MIN( sRoom - sWidth, (stlInt64)sText.mDigitCount );
            stlMemmove( &aBuffer[sPos], sText.mDigits, (stlSize)sFrac );
            sPos += sFrac;
            if( ( sFrac < sText.mDigitCount ) && ( sText.mDigits[sFrac] >= '5' ) )
            {
                // The range starts after the point, so the carry can run into the zeros: .0996 in
                // 4 characters is cut to .099, rounds to .100 and trims to .1. It passes them all
                // only when every place is a nine, as for .996 in 3, which becomes 1.
                if( dtdRoundWrittenDigits( &aBuffer[sView.mSign + 1], &aBuffer[sPos] ) )
                {
                    aBuffer[sView.mSign] = '1';
                    *aLength = sView.mSign + 1;
                    return STL_SUCCESS;
                }
            }
            // The bound protects the point and the first place after it.
            while( ( sPos > sView.mSign + 2 ) && ( aBuffer[sPos - 1] == '0' ) )
            {
                sPos--;
            }
            *aLength = sPos;
            return STL_SUCCESS;
        }
        // No significant digit fits, but the first one can still round up into the place before
        // it: .00567 in 3 characters gives .01. A first digit below 5 would leave only zeros, so
        // that case goes on to the exponent form.
        if( ( sRoom == sWidth ) && ( sText.mDigits[0] >= '5' ) )
        {
            /* the first digit rounds into the last zero place */
            sPos = 0;
            if( sView.mSign )
            {
                aBuffer[sPos++] = '-';
            }
            // With no zero places the rounding crosses the point: .56 in 1 character is 1.
            if( sZeros == 0 )
            {
                aBuffer[sPos++] = '1';
            }
            else
            {
                aBuffer[sPos++] = '.';
                for( i = 0; i < sZeros - 1; i++ )
                {
                    aBuffer[sPos++] = '0';
                }
                aBuffer[sPos++] = '1';
            }
            *aLength = sPos;
            return STL_SUCCESS;
        }
    }

    // Reached by integers longer than the room, by integer parts that do not fit and by fractions
    // too small for the places available.
    return dtdNumericExponentFallback( &sView, aAvailableSize, aBuffer, aLength, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Text lengths.  These take no error stack and never fail: an image that
 * breaks the format gives lengths computed from its clamped digit count,
 * without any table read through its bytes.
 */
void dtlGetStringLengthFromNumeric( const dtlDataValue * aValue,
                                    stlInt64           * aMinLength,
                                    stlInt64           * aPlainLength,
                                    stlInt64           * aExponentLength )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64         n;
    stlInt64         e;
    stlInt64         sSign;
    stlInt64         sFirst;
    stlInt64         l;
    stlInt64         t;
    stlInt64         x;
    stlInt64         sSignificant;

    // A missing value, or one without digit bytes, is measured as the single character 0. Leaving
    // here also keeps the reads of bytes 0 and 1 below from running past the data.
    if( ( aValue->mLength <= 1 ) || ( sImage == NULL ) )
    {
        *aMinLength = 1;
        *aPlainLength = 1;
        *aExponentLength = 1;
        return;
    }

    n = STL_MIN( aValue->mLength - 1, (stlInt64)DTL_NUMERIC_MAX_DIGIT_COUNT );
    e = dtlNumericExponent( sImage[0] );
    sSign = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? 0 : 1;
    // The digit value is computed from the bytes rather than looked up as text, so an unchecked
    // image cannot lead to a table read.
    sFirst = dtlNumericDigit( sImage[0], sImage[1] );
    l = ( sFirst < 10 ) ? 1 : 0;
    t = ( ( dtlNumericDigit( sImage[0], sImage[n] ) % 10 ) == 0 ) ? 1 : 0;
    // Turns the power of 100 into the power of ten of the first significant digit: the pair 12
    // with e = 0 gives 1, the pair 05 gives 0.
    x = ( sFirst >= 10 ) ? ( 2 * e + 1 ) : ( 2 * e );
    sSignificant = 2 * n - l - t;

    // The plain lengths repeat the formulas of dtdNumericPlainLength and must change with them.
    // 123.45 has n = 3, e = 1 and a leading zero: the minimum is 3 for the integer digits, the
    // plain length 6 and the exponent length 5 + 1 + 3 = 9.
    if( e < 0 )
    {
        *aMinLength = 1 + sSign;
        *aPlainLength = sSign + 1 + 2 * ( n - 1 - e ) - t;
    }
    else if( e < n - 1 )
    {
        *aMinLength = ( 2 * e + 2 - l ) + sSign;
        *aPlainLength = sSign + 1 + 2 * n - l - t;
    }
    else
    {
        *aMinLength = sSignificant + sSign;
        *aPlainLength = sSign + 2 * n - l + 2 * ( e - n + 1 );
    }
    *aExponentLength = STL_MIN( sSign + sSignificant + 1 + dtdExponentSuffixLength( x ), (stlInt64)45 );
}

void dtlGetValidNumberLengthFromNumeric( const dtlDataValue * aValue, stlInt64 * aMinLength )
{
    stlInt64 sPlain;
    stlInt64 sExponent;

    // All three results are written without a test for null, so the two that are not wanted need
    // somewhere to go.
    dtlGetStringLengthFromNumeric( aValue, aMinLength, &sPlain, &sExponent );
}

/*
 * Display resize: a numeric text re-rendered within aWidth characters.
 * A value that cannot be shown fails with the error stack untouched.
 */
#define DTD_RESIZE_MAX_DIGITS  46

// Reads the text into bare significant digits and the power of ten of the first one, then writes
// it anew. The full plain form is used if it fits, the rounded exponent form otherwise. A plus
// sign, separators and the zero before a point are not carried over: 0.5 comes out as .5.
stlStatus dtdResizeNumberStringToString( const stlChar * aString,
                                         stlInt64        aStringLength,
                                         stlInt64        aWidth,
                                         stlChar       * aResult,
                                         stlInt64      * aResultLength,
                                         stlErrorStack * aErrorStack )
{
    stlChar  sDigits[DTD_RESIZE_MAX_DIGITS];
    stlInt32 sCount = 0;
    stlInt64 sEnd = aStringLength;
    stlInt64 i = 0;
    stlInt64 sSign = 0;
    stlInt64 sIntDigits = 0;
    stlInt64 sFracZeros = 0;
    stlInt64 sExponent = 0;
    stlInt64 x;
    stlInt64 sPlainLength;
    stlInt64 sSuffixLength;
    stlInt64 sPos = 0;
    stlBool  sSeenPoint = STL_FALSE;
    stlBool  sSawZero = STL_FALSE;
    stlBool  sSeenExponent = STL_FALSE;
    stlBool  sExpNegative = STL_FALSE;
    stlChar  sChar;
    stlInt64 j;

    // Padding at the end may be blanks or zero bytes; at the front only blanks are skipped.
    while( ( sEnd > 0 ) && ( stlIsAsciiBlank( aString[sEnd - 1] ) || ( aString[sEnd - 1] == 0 ) ) )
    {
        sEnd--;
    }
    while( ( i < sEnd ) && stlIsAsciiBlank( aString[i] ) )
    {
        i++;
    }
    STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
    if( ( aString[i] == '+' ) || ( aString[i] == '-' ) )
    {
        sSign = ( aString[i] == '-' ) ? 1 : 0;
        i++;
        // Blanks between the sign and the number are accepted, but a sign with nothing after it is
        // not a number.
        while( ( i < sEnd ) && stlIsAsciiBlank( aString[i] ) )
        {
            i++;
        }
        STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
    }
    while( ( i < sEnd ) && ( aString[i] == '0' ) )
    {
        // Remembered so that text such as "0." still counts as zero once no significant digit
        // turns up.
        sSawZero = STL_TRUE;
        i++;
    }
    // Only zeros were read. The sign is dropped with them, so -0 shows as 0.
    if( i == sEnd )
    {
        STL_THROW( RAMP_ZERO );
    }

    for( ; i < sEnd; i++ )
    {
        sChar = aString[i];
        if( ( sChar >= '0' ) && ( sChar <= '9' ) )
        {
            if( ( sCount == 0 ) && ( sChar == '0' ) )
            {
                /* not significant yet: after the point it lowers the exponent */
                if( sSeenPoint )
                {
                    sFracZeros++;
                }
                continue;
            }
            // Zeros after the first significant digit take a place as well, so a 1 followed by 46
            // zeros is out of range.
            STL_TRY_THROW( sCount < DTD_RESIZE_MAX_DIGITS, RAMP_ERR_OUT_OF_RANGE );
            sDigits[sCount++] = sChar;
            if( sSeenPoint == STL_FALSE )
            {
                sIntDigits++;
            }
        }
        else if( sChar == '.' )
        {
            STL_TRY_THROW( sSeenPoint == STL_FALSE, RAMP_ERR_NOT_NUMERIC );
            sSeenPoint = STL_TRUE;
        }
        else if( ( sChar == 'E' ) || ( sChar == 'e' ) )
        {
            // Requiring a character after the letter also keeps the sign test below inside the
            // text.
            STL_TRY_THROW( ( i + 1 < sEnd ) && ( sCount > 0 ), RAMP_ERR_NOT_NUMERIC );
            sSeenExponent = STL_TRUE;
            i++;
            if( ( aString[i] == '+' ) || ( aString[i] == '-' ) )
            {
                sExpNegative = ( aString[i] == '-' ) ? STL_TRUE : STL_FALSE;
                i++;
            }
            while( ( i < sEnd ) && ( aString[i] == '0' ) )
            {
                i++;
            }
            for( ; i < sEnd; i++ )
            {
                STL_TRY_THROW( ( aString[i] >= '0' ) && ( aString[i] <= '9' ), RAMP_ERR_NOT_NUMERIC );
                sExponent = sExponent * 10 + ( aString[i] - '0' );
                // Tested after each digit, so the exponent cannot overflow however many digits
                // follow.
                STL_TRY_THROW( sExponent <= 65535, RAMP_ERR_OUT_OF_RANGE );
            }
            if( sExpNegative )
            {
                sExponent = -sExponent;
            }
            break;
        }
        /* any other character (a group separator) is passed over */
    }

    if( sCount == 0 )
    {
        /* zeros after the point are a zero; text with no digit at all is no number */
        STL_TRY_THROW( ( sFracZeros > 0 ) || ( sSawZero == STL_TRUE ), RAMP_ERR_NOT_NUMERIC );
        STL_THROW( RAMP_ZERO );
    }

    // The power of ten of the first significant digit: 123.4 gives 2, .0012 gives -3 and 1.5E3
    // gives 3.
    x = ( ( sIntDigits > 0 ) ? ( sIntDigits - 1 ) : ( -sFracZeros - 1 ) ) + sExponent;
    // Only a pure integer gives up its trailing zeros; the plain form puts them back from x, so
    // 1500 is held as 15 with x = 3. Text with a point keeps them, and 1.50 still shows as 1.50.
    if( ( sSeenPoint == STL_FALSE ) && ( sSeenExponent == STL_FALSE ) )
    {
        while( ( sCount > 1 ) && ( sDigits[sCount - 1] == '0' ) )
        {
            sCount--;
        }
    }

    // The three lengths match the three branches that write the plain form. .0012 has two digits
    // and x = -3, giving 5; 1500 needs x + 1 = 4 places; 123.4 needs its four digits and the
    // point.
    if( x < 0 )
    {
        sPlainLength = sSign + sCount - x;
    }
    else if( sCount <= x + 1 )
    {
        sPlainLength = sSign + x + 1;
    }
    else
    {
        sPlainLength = sSign + sCount + 1;
    }

    if( sPlainLength <= aWidth )
    {
        if( sSign )
        {
            aResult[sPos++] = '-';
        }
        if( x < 0 )
        {
            aResult[sPos++] = '.';
            for( j = 0; j < -x - 1; j++ )
            {
                aResult[sPos++] = '0';
            }
            stlMemmove( &aResult[sPos], sDigits, (stlSize)sCount );
            sPos += sCount;
        }
        else if( sCount <= x + 1 )
        {
            stlMemmove( &aResult[sPos], sDigits, (stlSize)sCount );
            sPos += sCount;
            // Restores the zeros between the last kept digit and the units.
            for( j = sCount; j < x + 1; j++ )
            {
                aResult[sPos++] = '0';
            }
        }
        else
        {
            // The first x + 1 digits stand before the point and the rest after it.
            stlMemmove( &aResult[sPos], sDigits, (stlSize)( x + 1 ) );
            sPos += x + 1;
            aResult[sPos++] = '.';
            stlMemmove( &aResult[sPos], &sDigits[x + 1], (stlSize)( sCount - x - 1 ) );
            sPos += sCount - x - 1;
        }
        *aResultLength = sPos;
        return STL_SUCCESS;
    }

    /* the exponent form, or failure without an error when even that does not fit */
    sSuffixLength = dtdExponentSuffixLength( x );
    // A first digit of 5 or more asks for one character beyond the shortest form. 40000 in 4
    // characters becomes 4E+4, while 60000 is refused.
    if( ( aWidth <= 0 ) || ( aWidth < sSign + 1 + sSuffixLength + ( ( sDigits[0] >= '5' ) ? 1 : 0 ) ) )
    {
        return STL_FAILURE;
    }
    if( dtdWriteExponentForm( sSign ? STL_TRUE : STL_FALSE, sDigits, sCount, x, aWidth, aResult,
                              aResultLength ) == STL_FALSE )
    {
        return STL_FAILURE;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ZERO )
    {
        // Zero needs one character, and a narrower width fails without an error like any other
        // value that does not fit.
        if( aWidth < 1 )
        {
            return STL_FAILURE;
        }
        aResult[0] = '0';
        *aResultLength = 1;
        return STL_SUCCESS;
    }

    STL_CATCH( RAMP_ERR_NOT_NUMERIC )
    {
        // Bad text pushes an error where a narrow width does not, so a caller can tell the two
        // failures apart by the error stack.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Hands everything to dtdResizeNumberStringToString and reduces any status other than STL_SUCCESS
// to STL_FAILURE, so callers see just these two.
stlStatus dtlResizeNumberStringToString( const stlChar * aString,
                                         stlInt64        aStringLength,
                                         stlInt64        aWidth,
                                         stlChar       * aResult,
                                         stlInt64      * aResultLength,
                                         stlErrorStack * aErrorStack )
{
    return ( dtdResizeNumberStringToString( aString, aStringLength, aWidth, aResult, aResultLength,
                                            aErrorStack ) == STL_SUCCESS ) ? STL_SUCCESS : STL_FAILURE;
}
