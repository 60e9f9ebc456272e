/*
 * zlvCharToC.cpp: server CHARACTER, CHARACTER VARYING and CHARACTER LONG
 * VARYING values to C.  The three source types are one family: the
 * VARYING and LONG VARYING members go straight on to the CHARACTER member
 * of the same target.
 *
 * Text is delivered piecewise from the read offset: each piece fills the
 * buffer but for its terminator, a character may be split between pieces,
 * and StrLen_or_Ind reports the whole remaining length, so the pieces
 * joined are the value's text.
 */
#include <zlDef.h>
#include <zlvConvert.h>

// One single-byte blank serves both directions: it fills fixed-length OUT text up to its declared
// size, and it is what gets trimmed from the end of a CHARACTER value before a BOOLEAN or NUMERIC
// literal is read. The wide member casts it to SQLWCHAR before storing it.
#define ZLV_BLANK  ' '

/*
 * OUT parameters declared in octets: the delivered text (aLength bytes,
 * all of it in the buffer) is cut to or padded to the declared size;
 * aCut tells that a longer value lost its tail.
 */
static void zlvFitOutTextInOctets( zlsStmt    * aStmt,
                                   stlChar    * aBuffer,
                                   stlInt64     aBufferLength,
                                   zldDescRec * aIpdRec,
                                   stlInt64   * aLength,
                                   stlBool    * aCut )
{
    // The caller has already tested that aIpdRec is not null and that *aLength is below
    // aBufferLength. The second condition matters here: without it the terminator written at the
    // end could land outside the buffer.
    stlInt64 sSize = aIpdRec->mOutColumnSize;
    stlInt64 sLength = *aLength;

    *aCut = STL_FALSE;
    if( sLength > sSize )
    {
        *aCut = STL_TRUE;
        /* cut to the declared size, never inside a character */
        sLength = zlvGetWholeCharBytes( aStmt->mDbc->mClientCharset,
                                        aBuffer,
                                        sLength,
                                        ( sSize < 0 ) ? 0 : sSize );
    }
    else if( ( aIpdRec->mFixedLength == 1 ) && ( sLength < sSize ) )
    {
        // The padding may use the whole buffer but for the terminator. With 'abc', a declared size
        // of 10 and a 6-byte buffer, sSize drops to 5, two blanks are added and the zero byte goes
        // to index 5.
        if( sSize >= aBufferLength )
        {
            sSize = aBufferLength - 1;
        }
        // The count cannot be negative, because sLength is at most aBufferLength - 1 on entry.
        // When the text already fills the buffer up to its terminator, sSize equals sLength and
        // nothing is written.
        stlMemset( aBuffer + sLength, ZLV_BLANK, sSize - sLength );
        sLength = sSize;
    }

    // Whether the text was cut, padded or left alone, sLength is now the new end of the text, so
    // the terminator has to be written again at that place.
    aBuffer[sLength] = '\0';
    *aLength = sLength;
}

/* The same in characters of the client character set. */
static stlStatus zlvFitOutTextInCharacters( zlsStmt       * aStmt,
                                            stlChar       * aBuffer,
                                            stlInt64        aBufferLength,
                                            zldDescRec    * aIpdRec,
                                            stlInt64      * aLength,
                                            stlBool       * aCut,
                                            stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = aStmt->mDbc;
    stlInt64   sSize = aIpdRec->mOutColumnSize;
    stlInt64   sLength = *aLength;
    // Two units are in play from here on: sChars and sSize count characters, while sLength and
    // sPos count bytes in the buffer. Mixing them would go unnoticed with ASCII text and cut
    // wrongly with multibyte text.
    stlInt64   sChars = 0;
    stlInt64   sPos = 0;
    stlInt8    sCharLength = 0;

    *aCut = STL_FALSE;
    // The characters must be counted before the sizes can be compared, since the byte length says
    // little about them: three characters of three bytes each are 9 bytes but still fit a column
    // declared with 3 characters.
    STL_TRY( dtlGetMbstrlenWithLen( sDbc->mClientCharset,
                                    aBuffer,
                                    sLength,
                                    &sChars,
                                    &sDbc->mClientFuncVector,
                                    aStmt,
                                    aErrorStack ) == STL_SUCCESS );

    if( sChars > sSize )
    {
        *aCut = STL_TRUE;
        /* the first sSize characters, measured one by one */
        for( ; ( sSize > 0 ) && ( sPos < sLength ); sSize-- )
        {
            // Only the bytes left in the text are offered to the check, so the walk stays inside
            // the delivered text. A failure here ends the conversion with the error that the check
            // reported.
            STL_TRY( dtlMbStrVerify( sDbc->mClientCharset,
                                     aBuffer + sPos,
                                     sLength - sPos,
                                     &sCharLength,
                                     aErrorStack ) == STL_SUCCESS );
            sPos += sCharLength;
        }
        // The byte position after the last kept character becomes the length. With a declared size
        // of 2 and three 3-byte characters, sPos goes 0, 3, 6 and the text is cut at 6 bytes. A
        // declared size of zero or less skips the loop and leaves an empty text.
        sLength = sPos;
    }
    else if( ( aIpdRec->mFixedLength == 1 ) && ( sChars < sSize ) )
    {
        /* one blank per missing character, inside the buffer */
        if( sSize - sChars >= aBufferLength - sLength )
        {
            // The blanks would reach the terminator's place, so they stop one byte before the end.
            // For 'abc' in a 5-byte buffer with a declared size of 5, two blanks are missing and
            // two bytes are left, so sPos is 4 and one blank is written.
            sPos = aBufferLength - 1;
        }
        else
        {
            sPos = sLength + ( sSize - sChars );
        }
        // A blank takes one byte, which is why the number of missing characters could be added
        // directly to a byte length when sPos was set.
        stlMemset( aBuffer + sLength, ZLV_BLANK, sPos - sLength );
        sLength = sPos;
    }

    aBuffer[sLength] = '\0';
    *aLength = sLength;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* SQL_C_CHAR and SQL_C_LONGVARCHAR */
static stlStatus zlvCharToText( zlsStmt       * aStmt,
                                dtlDataValue  * aDataValue,
                                stlInt64      * aOffset,
                                void          * aTargetValuePtr,
                                SQLLEN        * aIndicator,
                                zldDescRec    * aArdRec,
                                zldDescRec    * aIpdRec,
                                stlBool         aLongVarying,
                                SQLRETURN     * aReturn,
                                stlErrorStack * aErrorStack )
{
    stlChar  * sBuffer = NULL;
    stlInt64   sBufferLength = 0;
    stlInt64   sLength = 0;
    stlInt64   sWhole;
    stlBool    sCut = STL_FALSE;

    // With nothing to deliver the member leaves at once: neither the buffer nor the indicator is
    // touched here, and *aReturn stays as zlvBeginSqlToC left it.
    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // aLongVarying has no other use than this call, which settles where the text goes and how many
    // bytes may be written. Everything below must use sBuffer and sBufferLength, not
    // aTargetValuePtr.
    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    // The conversion function comes from the connection's vector. It gets aOffset by pointer
    // because the position has to survive until the next piece, and sLength receives the length
    // that is compared with the buffer below, which can be larger than what was written.
    STL_TRY( aStmt->mDbc->mConvertFuncVector.mConvertResultSetFunc( aStmt,
                                                                    aOffset,
                                                                    aDataValue,
                                                                    sBuffer,
                                                                    sBufferLength,
                                                                    &sLength,
                                                                    aErrorStack ) == STL_SUCCESS );

    /*
     * An OUT value that came whole is fitted to its declared column; one
     * cut there reports its whole length and 01004, as a cut by the buffer would.
     */
    sWhole = sLength;
    // The fitting is skipped for a null aIpdRec and for text that did not fit together with its
    // terminator. The fitting functions measure and rewrite the text inside the buffer, so they
    // need all of it there.
    if( ( aIpdRec != NULL ) && ( sLength < sBufferLength ) )
    {
        // Every unit other than SQL_CLU_OCTETS is counted in characters, including a record whose
        // unit was never set.
        if( aIpdRec->mCharLengthUnits == SQL_CLU_OCTETS )
        {
            zlvFitOutTextInOctets( aStmt, sBuffer, sBufferLength, aIpdRec, &sLength, &sCut );
        }
        else
        {
            STL_TRY( zlvFitOutTextInCharacters( aStmt,
                                                sBuffer,
                                                sBufferLength,
                                                aIpdRec,
                                                &sLength,
                                                &sCut,
                                                aErrorStack ) == STL_SUCCESS );
        }
    }
    if( sCut == STL_TRUE )
    {
        // The fitting function has overwritten sLength with the cut length, so the length saved
        // before it is put back for the indicator. A 12-byte text cut to a column of 10 therefore
        // reports 12, while the buffer holds 10 bytes and a terminator.
        sLength = sWhole;
    }

    if( aIndicator != NULL )
    {
        *aIndicator = sLength;
    }

    // Equality already means truncation, because the terminator needs one byte: 10 bytes of text
    // in a 10-byte buffer deliver only 9. Padding cannot cause this warning, as it stops at
    // sBufferLength - 1.
    if( ( sLength >= sBufferLength ) || ( sCut == STL_TRUE ) )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    // The successful path runs through this label too. STL_SUCCESS only says that the conversion
    // did not fail; what the application gets to see, with or without a warning, travels in
    // *aReturn.
    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* SQL_C_BINARY and SQL_C_LONGVARBINARY: the raw bytes, no terminator. */
static stlStatus zlvCharToBinary( dtlDataValue  * aDataValue,
                                  stlInt64      * aOffset,
                                  void          * aTargetValuePtr,
                                  SQLLEN        * aIndicator,
                                  zldDescRec    * aArdRec,
                                  zldDescRec    * aIpdRec,
                                  stlBool         aLongVarying,
                                  SQLRETURN     * aReturn,
                                  stlErrorStack * aErrorStack )
{
    stlChar  * sBuffer = NULL;
    stlInt64   sBufferLength = 0;
    stlInt64   sRemaining;
    stlInt64   sCount;
    stlInt64   sSize;
    stlInt64   sLength;
    stlBool    sCut = STL_FALSE;

    // When no data is left the function returns success without writing to the buffer or the
    // indicator, and *aReturn keeps what zlvBeginSqlToC put there.
    if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    // The bytes are copied without any character set conversion, so *aOffset is a plain byte
    // position in the server value. A 25-byte value read through a 10-byte buffer comes as 10, 10
    // and 5 bytes, with the indicator at 25, 15 and 5.
    sRemaining = aDataValue->mLength - *aOffset;
    sCount = STL_MIN( sBufferLength, sRemaining );
    stlMemmove( sBuffer, (const stlChar *)aDataValue->mValue + *aOffset, sCount );
    *aOffset += sCount;

    sLength = sRemaining;
    // The comparison includes equality, unlike the text members, because binary data has no
    // terminator and a value that fills the buffer exactly is complete.
    if( ( aIpdRec != NULL ) && ( sRemaining <= sBufferLength ) )
    {
        sSize = aIpdRec->mOutColumnSize;
        if( sRemaining > sSize )
        {
            /* longer than its column: the column's bytes, the whole length and 01004 */
            sCut = STL_TRUE;
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sRemaining < sSize ) )
        {
            // Fixed-length columns are filled with zero bytes, not blanks, and only as far as the
            // buffer goes. 'abc' from a column of 5 in a 4-byte buffer gets one zero byte and
            // reports 4, without a warning.
            sLength = STL_MIN( sSize, sBufferLength );
            stlMemset( sBuffer + sRemaining, 0, sLength - sRemaining );
        }
    }

    if( aIndicator != NULL )
    {
        *aIndicator = sLength;
    }

    // sLength still holds the whole remaining length in the truncated case, so this one test
    // covers both a buffer that was too small and, through sCut, a value longer than its declared
    // column.
    if( ( sLength > sBufferLength ) || ( sCut == STL_TRUE ) )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    return STL_SUCCESS;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCChar )
{
    (void)aValueBlock;

    return zlvCharToText( aStmt, aDataValue, aOffset, aTargetValuePtr, aIndicator,
                          aArdRec, aIpdRec, STL_FALSE, aReturn, aErrorStack );
}

// Differs from the SQL_C_CHAR member only in the STL_TRUE flag, which makes zlvGetTargetBuffer
// treat the target as a long varying one. Piecewise delivery, fitting and warnings are those of
// zlvCharToText.
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarChar )
{
    (void)aValueBlock;

    return zlvCharToText( aStmt, aDataValue, aOffset, aTargetValuePtr, aIndicator,
                          aArdRec, aIpdRec, STL_TRUE, aReturn, aErrorStack );
}

// Delivers UTF-16 text. The calls work in bytes while the fitting works in 2-byte code units, so
// watch the conversions: sWritten stays in bytes, sUnits arrives in bytes and is halved, and the
// indicator is turned back into bytes at the end.
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCWchar )
{
    SQLWCHAR * sBuffer = (SQLWCHAR *)aTargetValuePtr;
    stlInt64   sBufferLength = 0;
    stlInt64   sCapacity;
    stlInt64   sWritten = 0;
    stlInt64   sUnits = 0;
    stlInt64   sWhole;
    stlInt64   sSize;
    stlBool    sCut = STL_FALSE;

    (void)aValueBlock;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, STL_FALSE, (void **)&sBuffer, &sBufferLength );
    // An odd last byte is ignored. A buffer of 11 bytes has room for 5 code units: 4 of text, or 8
    // bytes, and the zero unit. With fewer than 2 bytes the capacity is 0 and the conversion is
    // given -1 as its room.
    sCapacity = sBufferLength / 2;

    /* capacity - 1 code units and a zero unit; a surrogate pair may be split between pieces */
    STL_TRY( zlvConvertPiece( aStmt,
                              STL_TRUE,
                              aDataValue,
                              aOffset,
                              zlvGetSplitChar( aStmt, aOffset ),
                              zlvGetPieceRest( aStmt, aOffset ),
                              (stlChar *)sBuffer,
                              ( sCapacity >= 1 ) ? 2 * ( sCapacity - 1 ) : -1,
                              &sWritten,
                              &sUnits,
                              aErrorStack ) == STL_SUCCESS );
    // With a capacity of 0 there is no place even for the zero unit, so nothing is stored.
    if( sCapacity >= 1 )
    {
        sBuffer[sWritten / 2] = 0;
    }
    // Up to this line sUnits is a byte count, the length of all the text from the read offset on.
    // From here it counts code units and can be compared with sCapacity.
    sUnits /= 2;

    /* an OUT value that came whole is fitted to its declared column, in code units; a cut one warns */
    sWhole = sUnits;
    // Being below the capacity means that the whole text and its zero unit are in the buffer,
    // which the indexing in this block relies on.
    if( ( aIpdRec != NULL ) && ( sUnits < sCapacity ) )
    {
        // A negative declared size is taken as 0, so that sUnits - 1 below is never computed from
        // a negative length.
        sSize = ( aIpdRec->mOutColumnSize < 0 ) ? 0 : aIpdRec->mOutColumnSize;
        if( sUnits > sSize )
        {
            sCut = STL_TRUE;
            sUnits = sSize;
            /* never keep half of a surrogate pair */
            if( ( sUnits > 0 ) && ( sBuffer[sUnits - 1] >= 0xD800 ) && ( sBuffer[sUnits - 1] <= 0xDBFF ) )
            {
                // Example: the declared size is 3 and the text is 'a', 'b' and a surrogate pair.
                // The unit at index 2 is the first half of the pair, so the cut moves back to 2
                // units.
                sUnits--;
            }
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sUnits < sSize ) )
        {
            // One unit is kept back for the terminator. 'abc' from a fixed column of 5 becomes 5
            // units in a buffer of 10 units, but only 4 in a buffer of 5, and the indicator
            // reports 10 or 8 bytes to match.
            sSize = STL_MIN( sSize, sCapacity - 1 );
            for( ; sUnits < sSize; sUnits++ )
            {
                sBuffer[sUnits] = (SQLWCHAR)ZLV_BLANK;
            }
        }
        // Ends the text at its new length after a cut or padding. The index is at most sCapacity -
        // 1 in each case.
        sBuffer[sUnits] = 0;
    }
    if( sCut == STL_TRUE )
    {
        // The indicator has to show the length before the cut, so that the application can see how
        // much text the value had.
        sUnits = sWhole;
    }

    if( aIndicator != NULL )
    {
        *aIndicator = 2 * sUnits;
    }

    // A text of exactly sCapacity units counts as truncated, since the zero unit took the last
    // place. With a capacity of 0 the test holds even for an empty text.
    if( ( sUnits >= sCapacity ) || ( sCut == STL_TRUE ) )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                               ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBinary )
{
    (void)aStmt;
    (void)aValueBlock;

    return zlvCharToBinary( aDataValue, aOffset, aTargetValuePtr, aIndicator,
                            aArdRec, aIpdRec, STL_FALSE, aReturn, aErrorStack );
}

// aStmt is unused because raw bytes need no conversion from the connection. Only the STL_TRUE flag
// for the target buffer separates this member from the SQL_C_BINARY one.
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarBinary )
{
    (void)aStmt;
    (void)aValueBlock;

    return zlvCharToBinary( aDataValue, aOffset, aTargetValuePtr, aIndicator,
                            aArdRec, aIpdRec, STL_TRUE, aReturn, aErrorStack );
}

/*
 * Values parsed from text.  A CHARACTER value comes padded with blanks:
 * trailing blanks are ignored by the number and BOOLEAN members, any
 * other character after the literal makes it invalid (zlvOnlyBlanksFollow).
 */

/* The value's length without its trailing blanks. */
static stlInt64 zlvGetUnpaddedLength( const dtlDataValue * aDataValue )
{
    const stlChar * sText = (const stlChar *)aDataValue->mValue;
    stlInt64        sLength = aDataValue->mLength;

    // Only the blank itself is trimmed, not tabs or other white space. A value of nothing but
    // blanks ends with length 0, which the BOOLEAN member then rejects because neither word has
    // that length.
    while( ( sLength > 0 ) && ( sText[sLength - 1] == ZLV_BLANK ) )
    {
        sLength--;
    }

    return sLength;
}

/*
 * A parser of the standard layer failed: its overflow and invalid-text
 * errors become the conversion's own (the parser's entry is dropped, so
 * one error stays); any other failure is passed up as it is.
 */
static void zlvReplaceParserError( stlInt32 aTop, stlErrorStack * aErrorStack )
{
    // The code must be read before mTop is set back, because resetting mTop drops the very entry
    // that carries it.
    stlInt32 sCode = stlGetLastErrorCode( aErrorStack );

    if( sCode == STL_ERRCODE_OUT_OF_RANGE )
    {
        // aTop is the stack position taken by the caller before it ran the parser. Going back to
        // it removes what the parser pushed and keeps errors or warnings that were there earlier.
        aErrorStack->mTop = aTop;
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }
    else if( sCode == STL_ERRCODE_STRING_IS_NOT_NUMBER )
    {
        aErrorStack->mTop = aTop;
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }
}

/* Integer targets: their range as the parser's 64-bit result must meet it. */
typedef struct zlvIntegerTarget
{
    // Read only for targets that are both signed and checked. For an unsigned target the upper
    // bound alone is enough, since a negative number turns into a very large unsigned one.
    stlInt64 mMin;
    // Inclusive upper bound, read when mChecked is set. Unsigned targets compare it after a cast
    // to stlUInt64.
    stlInt64 mMax;
    stlInt32 mWidth;      /* bytes written and StrLen_or_Ind */
    stlBool  mUnsigned;   /* compared as an unsigned number */
    stlBool  mChecked;    /* SBIGINT and UBIGINT take the whole parse */
} zlvIntegerTarget;

static const zlvIntegerTarget gZlvSTinyInt = { -128, 127, 1, STL_FALSE, STL_TRUE };
// The zero minimum is never compared. '-1' is parsed as a signed number, becomes
// 18446744073709551615 when seen as unsigned, and fails the test against 255.
static const zlvIntegerTarget gZlvUTinyInt = { 0, 255, 1, STL_TRUE, STL_TRUE };
static const zlvIntegerTarget gZlvSShort = { -32768, 32767, 2, STL_FALSE, STL_TRUE };
static const zlvIntegerTarget gZlvUShort = { 0, 65535, 2, STL_TRUE, STL_TRUE };
static const zlvIntegerTarget gZlvSLong = { STL_INT32_MIN, STL_INT32_MAX, 4, STL_FALSE, STL_TRUE };
static const zlvIntegerTarget gZlvULong = { 0, STL_UINT32_MAX, 4, STL_TRUE, STL_TRUE };
// The zeros are not a range: with mChecked at STL_FALSE neither bound is read, and the 64-bit
// parser's own overflow error is the only limit. UBIGINT below works the same way.
static const zlvIntegerTarget gZlvSBigInt = { 0, 0, 8, STL_FALSE, STL_FALSE };
static const zlvIntegerTarget gZlvUBigInt = { 0, 0, 8, STL_TRUE, STL_FALSE };
// BIT takes the whole part 0 or 1. '1.5' gives 1 with the fraction warning, while '2' and '-1' are
// out of range.
static const zlvIntegerTarget gZlvBit = { 0, 1, 1, STL_TRUE, STL_TRUE };

/*
 * Decimal text to an integer target.  A fraction after the digits is
 * dropped (01S07 when it held more than zeros); the target gets the value
 * in its width.
 */
static stlStatus zlvCharToInteger( dtlDataValue           * aDataValue,
                                   stlInt64               * aOffset,
                                   void                   * aTargetValuePtr,
                                   SQLLEN                 * aIndicator,
                                   const zlvIntegerTarget * aTarget,
                                   SQLRETURN              * aReturn,
                                   stlErrorStack          * aErrorStack )
{
    const stlChar * sText = (const stlChar *)aDataValue->mValue;
    const stlChar * sEnd = sText + aDataValue->mLength;
    stlChar       * sStop = NULL;
    const stlChar * sPos;
    // Taken before the parser runs, so that zlvReplaceParserError can tell the parser's entries
    // from older ones.
    stlInt32        sTop = aErrorStack->mTop;
    stlInt64        sSigned = 0;
    stlUInt64       sUnsigned = 0;
    stlBool         sFractionDropped = STL_FALSE;
    stlStatus       sStatus;
    stlInt8         sInt8;
    stlInt16        sInt16;
    stlInt32        sInt32;

    if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    // UBIGINT is the only target that is unsigned and unchecked. It needs the unsigned parser
    // because its upper half, from 9223372036854775808 on, does not fit a signed 64-bit result.
    // The smaller unsigned targets fit and use the signed parser.
    if( ( aTarget->mUnsigned == STL_TRUE ) && ( aTarget->mChecked == STL_FALSE ) )
    {
        sStatus = stlStrToUInt64( sText, aDataValue->mLength, &sStop, 10, &sUnsigned, aErrorStack );
        sSigned = (stlInt64)sUnsigned;
    }
    else
    {
        sStatus = stlStrToInt64( sText, aDataValue->mLength, &sStop, 10, &sSigned, aErrorStack );
        // Both variables hold the same 64 bits whichever parser ran. The range test can then read
        // the number as unsigned, while the store below always starts from sSigned.
        sUnsigned = (stlUInt64)sSigned;
    }

    if( sStatus != STL_SUCCESS )
    {
        zlvReplaceParserError( sTop, aErrorStack );
        // The error is already on the stack in its final form, so the failure path is taken
        // directly, without a labelled error that would push a second one.
        STL_TRY( STL_FALSE );
    }

    // If the parser consumed nothing there was no number, even though it reported success. An
    // empty or unreadable text is caught here instead of being stored as 0.
    STL_TRY_THROW( sStop > sText, RAMP_ERR_INVALID_LITERAL );

    sPos = sStop;
    // The parser stops at the decimal point, so the fraction is read by hand. A point with no
    // digits after it is accepted: '12.' gives 12 without a warning.
    if( ( sPos < sEnd ) && ( *sPos == '.' ) )
    {
        // The digits are checked but never rounded into the result: '12.00' gives 12, '12.50'
        // gives 12 with the warning, and '-3.9' gives -3.
        for( sPos++; ( sPos < sEnd ) && ( *sPos >= '0' ) && ( *sPos <= '9' ); sPos++ )
        {
            if( *sPos != '0' )
            {
                sFractionDropped = STL_TRUE;
            }
        }
    }
    // Whatever stopped the scan must be the end of the text or its padding. '12.5  ' passes, while
    // '12.5.1' stops at the second point and is an invalid literal.
    STL_TRY_THROW( zlvOnlyBlanksFollow( sPos, sEnd ) == STL_TRUE, RAMP_ERR_INVALID_LITERAL );

    if( aTarget->mChecked == STL_TRUE )
    {
        if( aTarget->mUnsigned == STL_TRUE )
        {
            // The range applies to the whole part only, after the fraction has been split off. For
            // UTINYINT '255.9' therefore passes and gives 255 with a warning, but '256' is
            // refused.
            STL_TRY_THROW( sUnsigned <= (stlUInt64)aTarget->mMax, RAMP_ERR_OUT_OF_RANGE );
        }
        else
        {
            STL_TRY_THROW( ( sSigned >= aTarget->mMin ) && ( sSigned <= aTarget->mMax ), RAMP_ERR_OUT_OF_RANGE );
        }
    }

    // Each width goes through a local of its own size, so the right bytes are copied on machines
    // of either byte order. Unsigned targets share the signed locals: 200 becomes -56 in sInt8,
    // whose byte 0xC8 reads as 200 again. Copying bytes also puts no alignment demand on the
    // application's pointer.
    switch( aTarget->mWidth )
    {
        case 1:
            sInt8 = (stlInt8)sSigned;
            stlMemmove( aTargetValuePtr, &sInt8, 1 );
            break;
        case 2:
            sInt16 = (stlInt16)sSigned;
            stlMemmove( aTargetValuePtr, &sInt16, 2 );
            break;
        case 4:
            sInt32 = (stlInt32)sSigned;
            stlMemmove( aTargetValuePtr, &sInt32, 4 );
            break;
        default:
            stlMemmove( aTargetValuePtr, &sSigned, 8 );
            break;
    }

    // The warning comes after all checks have passed, so a refused value leaves an error and no
    // truncation warning beside it.
    if( sFractionDropped == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_FRACTIONAL_TRUNCATION, ZLV_DETAIL_FRACTION_TRUNCATED, aErrorStack );
    }
    // The same flag that pushed the warning is handed on here together with aReturn, which keeps
    // the diagnostic and the return code in step.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, aTarget->mWidth, sFractionDropped, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Defines one member with the common signature for each integer target. The second argument must
// name a zlvIntegerTarget variable, because its address is passed. A new integer target needs a
// table entry with the right width and one more line below.
#define ZLV_CHAR_TO_INTEGER( aName, aTarget )                                          \
    ZLV_DECLARE_SQL_TO_C( aName )                                                      \
    {                                                                                  \
        (void)aStmt;                                                                   \
        (void)aValueBlock;                                                             \
        (void)aArdRec;                                                                 \
        (void)aIpdRec;                                                                 \
        return zlvCharToInteger( aDataValue, aOffset, aTargetValuePtr, aIndicator,     \
                                 &aTarget, aReturn, aErrorStack );                     \
    }

ZLV_CHAR_TO_INTEGER( zlvSqlCharToCSTinyInt, gZlvSTinyInt )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCUTinyInt, gZlvUTinyInt )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCSShort, gZlvSShort )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCUShort, gZlvUShort )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCSLong, gZlvSLong )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCULong, gZlvULong )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCSBigInt, gZlvSBigInt )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCUBigInt, gZlvUBigInt )
ZLV_CHAR_TO_INTEGER( zlvSqlCharToCBit, gZlvBit )

/* SQL_C_FLOAT and SQL_C_DOUBLE */
static stlStatus zlvCharToReal( dtlDataValue  * aDataValue,
                                stlInt64      * aOffset,
                                void          * aTargetValuePtr,
                                SQLLEN        * aIndicator,
                                stlBool         aSingle,
                                SQLRETURN     * aReturn,
                                stlErrorStack * aErrorStack )
{
    const stlChar * sText = (const stlChar *)aDataValue->mValue;
    stlChar       * sStop = NULL;
    stlInt32        sTop = aErrorStack->mTop;
    stlFloat32      sFloat = 0.0f;
    stlFloat64      sDouble = 0.0;
    stlStatus       sStatus;

    if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )
    {
        return STL_SUCCESS;
    }

    // Each precision has its own parser, so the float result is not produced by narrowing a double
    // here, and overflow is judged by the parser for the requested type.
    if( aSingle == STL_TRUE )
    {
        sStatus = stlStrToFloat32( sText, aDataValue->mLength, &sStop, &sFloat, aErrorStack );
    }
    else
    {
        sStatus = stlStrToFloat64( sText, aDataValue->mLength, &sStop, &sDouble, aErrorStack );
    }

    // Overflow and unreadable text are turned into the conversion's own errors. Other failures
    // stay on the stack as the parser left them, and both ways end in STL_FAILURE with the target
    // unwritten.
    if( sStatus != STL_SUCCESS )
    {
        zlvReplaceParserError( sTop, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    STL_TRY_THROW( sStop > sText, RAMP_ERR_INVALID_LITERAL );
    // Unlike the integer members there is no separate fraction step, because the parser reads the
    // point itself. Anything but blanks from sStop to the end of the value makes the literal
    // invalid.
    STL_TRY_THROW( zlvOnlyBlanksFollow( sStop, sText + aDataValue->mLength ) == STL_TRUE,
                   RAMP_ERR_INVALID_LITERAL );

    if( aSingle == STL_TRUE )
    {
        stlMemmove( aTargetValuePtr, &sFloat, 4 );
    }
    else
    {
        stlMemmove( aTargetValuePtr, &sDouble, 8 );
    }

    // No fractional truncation is reported for floating targets: a decimal text that has no exact
    // binary form is stored as the parser returned it, with STL_FALSE as the warning flag.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ( aSingle == STL_TRUE ) ? 4 : 8, STL_FALSE, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCFloat )
{
    (void)aStmt;
    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    return zlvCharToReal( aDataValue, aOffset, aTargetValuePtr, aIndicator, STL_TRUE, aReturn, aErrorStack );
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCDouble )
{
    (void)aStmt;
    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    return zlvCharToReal( aDataValue, aOffset, aTargetValuePtr, aIndicator, STL_FALSE, aReturn, aErrorStack );
}

/* ASCII letters compared without regard to case. */
static stlBool zlvIsWord( const stlChar * aText, stlInt64 aLength, const stlChar * aWord )
{
    stlInt64 i;
    stlChar  sChar;

    // Equal lengths are required first. That refuses prefixes such as 'TRU' and keeps the index
    // inside both texts in the loop, as aText has no terminator that could be relied on.
    if( aLength != (stlInt64)stlStrlen( aWord ) )
    {
        return STL_FALSE;
    }

    for( i = 0; i < aLength; i++ )
    {
        sChar = aText[i];
        // Only aText is folded to upper case, so aWord must be given in upper case or it will
        // never match.
        if( ( sChar >= 'a' ) && ( sChar <= 'z' ) )
        {
            sChar = (stlChar)( sChar - 'a' + 'A' );
        }
        if( sChar != aWord[i] )
        {
            return STL_FALSE;
        }
    }

    return STL_TRUE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBoolean )
{
    const stlChar * sText = (const stlChar *)aDataValue->mValue;
    stlInt64        sLength;
    stlUInt8        sBoolean;

    (void)aStmt;
    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    /* the word itself, with nothing before it */
    sLength = zlvGetUnpaddedLength( aDataValue );
    // Trailing blanks are gone but leading ones count: 'true  ' matches with length 4, while '
    // TRUE' has length 5 and ends as an invalid literal. Numbers such as '1' are not accepted as
    // BOOLEAN.
    if( zlvIsWord( sText, sLength, "TRUE" ) == STL_TRUE )
    {
        sBoolean = 1;
    }
    else
    {
        STL_TRY_THROW( zlvIsWord( sText, sLength, "FALSE" ) == STL_TRUE, RAMP_ERR_INVALID_LITERAL );
        sBoolean = 0;
    }

    stlMemmove( aTargetValuePtr, &sBoolean, 1 );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, 1, STL_FALSE, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCNumeric )
{
    stlInt64 sLength;
    stlBool  sTruncated = STL_FALSE;

    (void)aValueBlock;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // The scale field of SQL_NUMERIC_STRUCT is a signed byte, so a descriptor scale outside -128
    // to 127 could not be stored in it. It is refused before any text is read.
    STL_TRY_THROW( ( aArdRec->mScale >= -128 ) && ( aArdRec->mScale <= 127 ), RAMP_ERR_SCALE );

    /* no literal of at most 38 digits needs more than 32 bits once its padding is gone */
    sLength = zlvGetUnpaddedLength( aDataValue );
    // The length is narrowed to 32 bits in the call below. The test has to use the trimmed length,
    // so that a long value made mostly of padding is still accepted.
    STL_TRY_THROW( sLength <= STL_INT32_MAX, RAMP_ERR_OUT_OF_RANGE );

    // The text is converted straight to the target with the scale from the application's
    // descriptor. Errors of the conversion are passed up as they are, without the replacement step
    // of the integer and floating members.
    STL_TRY( zlvMakeCNumericFromString( aStmt,
                                        (SQL_NUMERIC_STRUCT *)aTargetValuePtr,
                                        (const stlChar *)aDataValue->mValue,
                                        (stlInt32)sLength,
                                        38,
                                        aArdRec->mScale,
                                        &sTruncated,
                                        aErrorStack ) == STL_SUCCESS );

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_NUMERIC, sTruncated, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SCALE )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_SCALE_OUT_OF_RANGE, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Datetimes.  The text is read with the session's formats at
 * fractional-seconds precision 6; the fields come out in historical years,
 * microseconds and the zone's sign, hour and minute.
 */
typedef struct zlvDateTimeFields
{
    // The date fields are zero when the text held only a time.
    stlInt32 mYear;
    stlInt32 mMonth;
    stlInt32 mDay;
    stlInt32 mHour;
    stlInt32 mMinute;
    stlInt32 mSecond;
    stlInt32 mFraction;       /* microseconds */
    stlInt32 mZoneHour;       /* both zone fields carry the zone's sign */
    stlInt32 mZoneMinute;
    stlBool  mWithInfo;       /* the parser rounded */
} zlvDateTimeFields;

static void zlvSignZone( stlInt32 aSign, stlInt32 aHour, stlInt32 aMinute, zlvDateTimeFields * aFields )
{
    /* sign 1: at or east of UTC */
    aFields->mZoneHour = ( aSign == 1 ) ? aHour : -aHour;
    // The sign goes on the minute as well as the hour because an hour of 0 cannot carry it: a zone
    // of -00:30 becomes hour 0 and minute -30, and -05:30 becomes -5 and -30.
    aFields->mZoneMinute = ( aSign == 1 ) ? aMinute : -aMinute;
}

// Reads the text as a timestamp with time zone and splits it into aFields. Errors stay on the
// stack as the parser left them; the callers remember the stack position and replace them with a
// single 22018. aFields should be cleared beforehand, as zlvParseTimeOrTimestamp and the DATE
// member do.
static stlStatus zlvParseTimestampTz( zlsStmt           * aStmt,
                                      dtlDataValue      * aDataValue,
                                      zlvDateTimeFields * aFields,
                                      stlErrorStack     * aErrorStack )
{
    zlcDbc             * sDbc = aStmt->mDbc;
    dtlTimestampTzType   sTimestampTz;
    dtlDataValue         sValue;
    stlInt32             sSign = 0;
    stlInt32             sZoneHour = 0;
    stlInt32             sZoneMinute = 0;

    // The setter writes through a data value, so one is built around the local variable. mValue
    // points into this stack frame, so sValue must not outlive the call; only the separate fields
    // leave the function.
    sValue.mType = DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE;
    sValue.mBufferSize = DTL_TIMESTAMPTZ_SIZE;
    sValue.mLength = 0;
    sValue.mValue = &sTimestampTz;

    STL_TRY( dtlTimestampTzSetValueFromString( (const stlChar *)aDataValue->mValue,
                                               aDataValue->mLength,
                                               DTL_FRACTIONAL_SECOND_MAX_PRECISION,
                                               DTL_NOT_APPLICABLE,
                                               DTL_STRING_LENGTH_UNIT_NA,
                                               DTL_INTERVAL_INDICATOR_NA,
                                               DTL_TIMESTAMPTZ_SIZE,
                                               &sValue,
                                               &aFields->mWithInfo,
                                               &sDbc->mDbFuncVector,
                                               aStmt,
                                               &sDbc->mClientFuncVector,
                                               aStmt,
                                               aErrorStack ) == STL_SUCCESS );

    // The zone comes out as a sign and two magnitudes. They are collected in locals first and then
    // combined by zlvSignZone, so that aFields only ever holds signed zone fields.
    STL_TRY( dtlGetTimeInfoFromTimestampTz( &sTimestampTz,
                                            &aFields->mYear,
                                            &aFields->mMonth,
                                            &aFields->mDay,
                                            &aFields->mHour,
                                            &aFields->mMinute,
                                            &aFields->mSecond,
                                            &aFields->mFraction,
                                            &sSign,
                                            &sZoneHour,
                                            &sZoneMinute,
                                            aErrorStack ) == STL_SUCCESS );

    zlvSignZone( sSign, sZoneHour, sZoneMinute, aFields );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The time counterpart of zlvParseTimestampTz with the same contract: fields on success, the
// parser's own errors on failure. zlvParseTimeOrTimestamp tries it first.
static stlStatus zlvParseTimeTz( zlsStmt           * aStmt,
                                 dtlDataValue      * aDataValue,
                                 zlvDateTimeFields * aFields,
                                 stlErrorStack     * aErrorStack )
{
    zlcDbc        * sDbc = aStmt->mDbc;
    dtlTimeTzType   sTimeTz;
    dtlDataValue    sValue;
    stlInt32        sSign = 0;
    stlInt32        sZoneHour = 0;
    stlInt32        sZoneMinute = 0;

    sValue.mType = DTL_TYPE_TIME_WITH_TIME_ZONE;
    sValue.mBufferSize = DTL_TIMETZ_SIZE;
    sValue.mLength = 0;
    sValue.mValue = &sTimeTz;

    STL_TRY( dtlTimeTzSetValueFromString( (const stlChar *)aDataValue->mValue,
                                          aDataValue->mLength,
                                          DTL_FRACTIONAL_SECOND_MAX_PRECISION,
                                          DTL_NOT_APPLICABLE,
                                          DTL_STRING_LENGTH_UNIT_NA,
                                          DTL_INTERVAL_INDICATOR_NA,
                                          DTL_TIMETZ_SIZE,
                                          &sValue,
                                          &aFields->mWithInfo,
                                          &sDbc->mDbFuncVector,
                                          aStmt,
                                          &sDbc->mClientFuncVector,
                                          aStmt,
                                          aErrorStack ) == STL_SUCCESS );

    dtlGetTimeInfoFromTimeTz( &sTimeTz,
                              &aFields->mHour,
                              &aFields->mMinute,
                              &aFields->mSecond,
                              &aFields->mFraction,
                              &sSign,
                              &sZoneHour,
                              &sZoneMinute );

    // A time has no date part to split out, so these three fields are set explicitly rather than
    // left to what the caller had in them.
    aFields->mYear = 0;
    aFields->mMonth = 0;
    aFields->mDay = 0;
    zlvSignZone( sSign, sZoneHour, sZoneMinute, aFields );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A time text first, then a timestamp text.  Only the conversion's own
 * 22018 stays on the stack when neither reads it.
 */
static stlStatus zlvParseTimeOrTimestamp( zlsStmt           * aStmt,
                                          dtlDataValue      * aDataValue,
                                          zlvDateTimeFields * aFields,
                                          stlErrorStack     * aErrorStack )
{
    // Both attempts may push errors. This position is where the stack returns to after each
    // failure, so a failed first attempt leaves no trace when the second succeeds.
    stlInt32 sTop = aErrorStack->mTop;

    stlMemset( aFields, 0, STL_SIZEOF( *aFields ) );

    if( zlvParseTimeTz( aStmt, aDataValue, aFields, aErrorStack ) == STL_SUCCESS )
    {
        return STL_SUCCESS;
    }
    // Without this reset a valid timestamp text would be converted correctly and still leave the
    // time parser's error behind.
    aErrorStack->mTop = sTop;

    // The failed attempt may have written some fields or the rounding flag, so the second one
    // starts from zeros again.
    stlMemset( aFields, 0, STL_SIZEOF( *aFields ) );
    STL_TRY_THROW( zlvParseTimestampTz( aStmt, aDataValue, aFields, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_INVALID_LITERAL );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        aErrorStack->mTop = sTop;
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Returns its own condition so that the caller can push the warning and obtain the flag for
// zlvEndFixedSqlToC in one step. Both then always come from the same test.
static stlBool zlvWarnFraction( stlBool aCondition, stlErrorStack * aErrorStack )
{
    if( aCondition == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_FRACTIONAL_TRUNCATION, ZLV_DETAIL_FRACTION_TRUNCATED, aErrorStack );
    }

    return aCondition;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCDate )
{
    zlvDateTimeFields sFields;
    SQL_DATE_STRUCT   sDate;
    stlInt32          sTop = aErrorStack->mTop;
    stlBool           sWarned;

    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    stlMemset( &sFields, 0, STL_SIZEOF( sFields ) );
    // Only the timestamp parser is used for a DATE target. Its errors are replaced by 22018 in the
    // handler below, which first sets the stack back to sTop.
    STL_TRY_THROW( zlvParseTimestampTz( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_INVALID_LITERAL );

    sDate.year = (SQLSMALLINT)sFields.mYear;
    sDate.month = (SQLUSMALLINT)sFields.mMonth;
    sDate.day = (SQLUSMALLINT)sFields.mDay;
    stlMemmove( aTargetValuePtr, &sDate, STL_SIZEOF( sDate ) );

    // A DATE has no place for a time of day, so any time other than midnight is reported as lost:
    // '2024-05-01 10:00:00' gives the date and 01S07, while the same date at 00:00:00 gives no
    // warning.
    sWarned = zlvWarnFraction( ( ( sFields.mHour != 0 ) || ( sFields.mMinute != 0 ) ||
                                 ( sFields.mSecond != 0 ) || ( sFields.mFraction != 0 ) )
                               ? STL_TRUE : STL_FALSE,
                               aErrorStack );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_DATE, sWarned, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        aErrorStack->mTop = sTop;
        zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTime )
{
    zlvDateTimeFields sFields;
    SQL_TIME_STRUCT   sTime;
    stlBool           sWarned;

    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // A timestamp text is accepted as well. Its date is dropped without a warning, and only the
    // time fields are used.
    STL_TRY( zlvParseTimeOrTimestamp( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sTime.hour = (SQLUSMALLINT)sFields.mHour;
    sTime.minute = (SQLUSMALLINT)sFields.mMinute;
    sTime.second = (SQLUSMALLINT)sFields.mSecond;
    stlMemmove( aTargetValuePtr, &sTime, STL_SIZEOF( sTime ) );

    // SQL_TIME_STRUCT has no fraction field, so any microseconds left in the parsed value are lost
    // and reported as 01S07. The seconds are not rounded up.
    sWarned = zlvWarnFraction( ( sFields.mFraction != 0 ) ? STL_TRUE : STL_FALSE, aErrorStack );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_TIME, sWarned, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimestamp )
{
    zlvDateTimeFields    sFields;
    SQL_TIMESTAMP_STRUCT sTimestamp;
    stlBool              sWarned;

    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvParseTimeOrTimestamp( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sTimestamp.year = (SQLSMALLINT)sFields.mYear;
    sTimestamp.month = (SQLUSMALLINT)sFields.mMonth;
    sTimestamp.day = (SQLUSMALLINT)sFields.mDay;
    sTimestamp.hour = (SQLUSMALLINT)sFields.mHour;
    sTimestamp.minute = (SQLUSMALLINT)sFields.mMinute;
    sTimestamp.second = (SQLUSMALLINT)sFields.mSecond;
    // ODBC counts the fraction in billionths of a second, while the parsed fields hold
    // microseconds: .123456 is 123456 here and 123456000 in the target. The largest result,
    // 999999000, fits SQLUINTEGER.
    sTimestamp.fraction = (SQLUINTEGER)sFields.mFraction * 1000;
    stlMemmove( aTargetValuePtr, &sTimestamp, STL_SIZEOF( sTimestamp ) );

    // The target can hold every microsecond, so only the parser's own rounding of a finer fraction
    // counts as a loss.
    sWarned = zlvWarnFraction( sFields.mWithInfo, aErrorStack );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_TIMESTAMP, sWarned, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimeTz )
{
    zlvDateTimeFields  sFields;
    SQL_TIME_TZ_STRUCT sTimeTz;

    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvParseTimeOrTimestamp( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    // The structure is copied whole to the application. Clearing it first makes sure that any
    // padding between its fields carries zeros and not leftover stack bytes.
    stlMemset( &sTimeTz, 0, STL_SIZEOF( sTimeTz ) );
    sTimeTz.hour = (SQLUSMALLINT)sFields.mHour;
    sTimeTz.minute = (SQLUSMALLINT)sFields.mMinute;
    sTimeTz.second = (SQLUSMALLINT)sFields.mSecond;
    sTimeTz.fraction = (SQLUINTEGER)sFields.mFraction * 1000;
    // The hour and minute are already signed by zlvSignZone, so the application finds the sign in
    // both fields.
    sTimeTz.timezone_hour = (SQLSMALLINT)sFields.mZoneHour;
    sTimeTz.timezone_minute = (SQLSMALLINT)sFields.mZoneMinute;
    stlMemmove( aTargetValuePtr, &sTimeTz, STL_SIZEOF( sTimeTz ) );

    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_TIME_TZ, STL_FALSE, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Same path as the plain timestamp member, with the zone added: the fraction is scaled from
// microseconds to billionths, both zone fields keep their sign, and 01S07 follows only from the
// parser's rounding.
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimestampTz )
{
    zlvDateTimeFields       sFields;
    SQL_TIMESTAMP_TZ_STRUCT sTimestampTz;
    stlBool                 sWarned;

    (void)aValueBlock;
    (void)aArdRec;
    (void)aIpdRec;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    STL_TRY( zlvParseTimeOrTimestamp( aStmt, aDataValue, &sFields, aErrorStack ) == STL_SUCCESS );

    sTimestampTz.year = (SQLSMALLINT)sFields.mYear;
    sTimestampTz.month = (SQLUSMALLINT)sFields.mMonth;
    sTimestampTz.day = (SQLUSMALLINT)sFields.mDay;
    sTimestampTz.hour = (SQLUSMALLINT)sFields.mHour;
    sTimestampTz.minute = (SQLUSMALLINT)sFields.mMinute;
    sTimestampTz.second = (SQLUSMALLINT)sFields.mSecond;
    sTimestampTz.fraction = (SQLUINTEGER)sFields.mFraction * 1000;
    sTimestampTz.timezone_hour = (SQLSMALLINT)sFields.mZoneHour;
    sTimestampTz.timezone_minute = (SQLSMALLINT)sFields.mZoneMinute;
    stlMemmove( aTargetValuePtr, &sTimestampTz, STL_SIZEOF( sTimestampTz ) );

    sWarned = zlvWarnFraction( sFields.mWithInfo, aErrorStack );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_TIMESTAMP_TZ, sWarned, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Intervals: the text is read as a literal of the target's interval with
 * the ARD's leading and fractional precisions, then split into the
 * target's fields.
 */
static stlStatus zlvCharToInterval( zlsStmt              * aStmt,
                                    dtlDataValue         * aDataValue,
                                    stlInt64             * aOffset,
                                    void                 * aTargetValuePtr,
                                    SQLLEN               * aIndicator,
                                    zldDescRec           * aArdRec,
                                    dtlIntervalIndicator   aIndicatorCode,
                                    SQLRETURN            * aReturn,
                                    stlErrorStack        * aErrorStack )
{
    zlcDbc                     * sDbc = aStmt->mDbc;
    SQL_INTERVAL_STRUCT          sInterval;
    dtlIntervalYearToMonthType   sYearMonth;
    dtlIntervalDayToSecondType   sDaySecond;
    dtlDataValue                 sValue;
    stlBool                      sRounded = STL_FALSE;
    stlBool                      sNegative = STL_FALSE;
    // Set when the parsed interval has nonzero fields below the last one the target can show.
    // Together with sRounded it decides whether 01S07 is reported.
    stlBool                      sLowerFields = STL_FALSE;
    stlInt32                     sYear = 0;
    stlInt32                     sMonth = 0;
    stlInt32                     sDay = 0;
    stlInt32                     sHour = 0;
    stlInt32                     sMinute = 0;
    stlInt32                     sSecond = 0;
    stlInt32                     sFraction = 0;
    // A 64-bit copy of the day count, because the multiplications below would overflow 32 bits:
    // from 24856 days on, days * 86400 is larger than STL_INT32_MAX.
    stlInt64                     sDays;
    stlFloat64                   sLimit = 0.0;
    stlBool                      sWarned;

    STL_TRY_THROW( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_TRUE, RAMP_NO_DATA );

    // The application's structure is cleared before parsing, so a text that fails later leaves
    // zeros in the target and not the fields of an earlier row.
    stlMemset( aTargetValuePtr, 0, ZLV_LENGTH_INTERVAL );
    // Only the fields that belong to the target's interval are filled below. The rest must read as
    // zero, which this line provides.
    stlMemset( &sInterval, 0, STL_SIZEOF( sInterval ) );

    // These three targets use the year-month type and all others the day-time type. The server
    // types are separate, so the choice decides the parser, the local that receives the value and
    // the member of the intval union.
    if( ( aIndicatorCode == DTL_INTERVAL_INDICATOR_YEAR ) ||
        ( aIndicatorCode == DTL_INTERVAL_INDICATOR_MONTH ) ||
        ( aIndicatorCode == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ) )
    {
        sValue.mType = DTL_TYPE_INTERVAL_YEAR_TO_MONTH;
        sValue.mBufferSize = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
        sValue.mLength = 0;
        sValue.mValue = &sYearMonth;

        // The variant that refuses to lose leading digits is used, with the leading precision
        // first and the fractional precision second, both from the application's descriptor. Its
        // errors are passed up unchanged.
        STL_TRY( dtlIntervalYearToMonthSetNotTruncatedValueFromString(
                     (const stlChar *)aDataValue->mValue,
                     aDataValue->mLength,
                     aArdRec->mDatetimeIntervalPrecision,
                     aArdRec->mPrecision,
                     DTL_STRING_LENGTH_UNIT_NA,
                     aIndicatorCode,
                     DTL_INTERVAL_YEAR_TO_MONTH_SIZE,
                     &sValue,
                     &sRounded,
                     &sDbc->mClientFuncVector,
                     aStmt,
                     aErrorStack ) == STL_SUCCESS );

        dtlGetTimeInfoFromYearMonthInterval( &sYearMonth, &sYear, &sMonth, &sNegative );

        switch( aIndicatorCode )
        {
            // Months are reported as a lost lower field, so 3 years 2 months gives 3 with 01S07.
            // With a leading precision of 2 the limit is 100: 99 years pass and 100 end in the
            // leading-field error.
            case DTL_INTERVAL_INDICATOR_YEAR:
                sInterval.intval.year_month.year = (SQLUINTEGER)sYear;
                sLowerFields = ( sMonth != 0 ) ? STL_TRUE : STL_FALSE;
                /* the year count must have at most the leading precision's digits */
                STL_TRY_THROW( ( stlGet10Pow( aArdRec->mDatetimeIntervalPrecision, &sLimit, aErrorStack )
                                 == STL_TRUE ) && ( (stlFloat64)sYear < sLimit ),
                               RAMP_ERR_LEADING_FIELD );
                break;
            case DTL_INTERVAL_INDICATOR_MONTH:
                // A MONTH interval has no year field, so the years are folded in: 2 years 5 months
                // become 29. The 64-bit cast keeps the multiplication from overflowing.
                sInterval.intval.year_month.month = (SQLUINTEGER)( (stlInt64)sYear * 12 + sMonth );
                break;
            // Only YEAR TO MONTH can arrive here, given the test that leads into this branch. It
            // shows both fields, so nothing is lost.
            default:
                sInterval.intval.year_month.year = (SQLUINTEGER)sYear;
                sInterval.intval.year_month.month = (SQLUINTEGER)sMonth;
                break;
        }
    }
    else
    {
        sValue.mType = DTL_TYPE_INTERVAL_DAY_TO_SECOND;
        sValue.mBufferSize = DTL_INTERVAL_DAY_TO_SECOND_SIZE;
        sValue.mLength = 0;
        sValue.mValue = &sDaySecond;

        STL_TRY( dtlIntervalDayToSecondSetNotTruncatedValueFromString(
                     (const stlChar *)aDataValue->mValue,
                     aDataValue->mLength,
                     aArdRec->mDatetimeIntervalPrecision,
                     aArdRec->mPrecision,
                     DTL_STRING_LENGTH_UNIT_NA,
                     aIndicatorCode,
                     DTL_INTERVAL_DAY_TO_SECOND_SIZE,
                     &sValue,
                     &sRounded,
                     &sDbc->mClientFuncVector,
                     aStmt,
                     aErrorStack ) == STL_SUCCESS );

        dtlGetTimeInfoFromDaySecondInterval( &sDaySecond, &sDay, &sHour, &sMinute, &sSecond, &sFraction,
                                             &sNegative );
        sDays = sDay;

        switch( aIndicatorCode )
        {
            case DTL_INTERVAL_INDICATOR_DAY:
                sInterval.intval.day_second.day = (SQLUINTEGER)sDay;
                // The bitwise OR is nonzero exactly when at least one of the fields is, so one
                // test covers them all. 3 days 12 hours gives 3 and sets the flag.
                sLowerFields = ( ( sHour | sMinute | sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_HOUR:
                // The highest field of the target takes in everything above it: 2 days 3 hours are
                // 51 hours. Without this the days would vanish, as an HOUR interval has no field
                // for them.
                sInterval.intval.day_second.hour = (SQLUINTEGER)( sDays * 24 + sHour );
                sLowerFields = ( ( sMinute | sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_MINUTE:
                // Days and hours both go into the minutes: 1 day, 2 hours and 5 minutes give 1440
                // + 120 + 5 = 1565.
                sInterval.intval.day_second.minute = (SQLUINTEGER)( sDays * 1440 + (stlInt64)sHour * 60 + sMinute );
                sLowerFields = ( ( sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_SECOND:
                // All higher fields go into the seconds: 1 day, 1 hour, 1 minute and 1 second give
                // 86400 + 3600 + 60 + 1 = 90061.
                sInterval.intval.day_second.second =
                    (SQLUINTEGER)( sDays * 86400 + (stlInt64)sHour * 3600 + (stlInt64)sMinute * 60 + sSecond );
                // Microseconds become billionths, as in the timestamp members. Targets that end in
                // seconds keep the fraction, so they never set sLowerFields.
                sInterval.intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
                break;
            case DTL_INTERVAL_INDICATOR_DAY_TO_HOUR:
                sInterval.intval.day_second.day = (SQLUINTEGER)sDay;
                sInterval.intval.day_second.hour = (SQLUINTEGER)sHour;
                sLowerFields = ( ( sMinute | sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE:
                sInterval.intval.day_second.day = (SQLUINTEGER)sDay;
                sInterval.intval.day_second.hour = (SQLUINTEGER)sHour;
                sInterval.intval.day_second.minute = (SQLUINTEGER)sMinute;
                sLowerFields = ( ( sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_DAY_TO_SECOND:
                sInterval.intval.day_second.day = (SQLUINTEGER)sDay;
                sInterval.intval.day_second.hour = (SQLUINTEGER)sHour;
                sInterval.intval.day_second.minute = (SQLUINTEGER)sMinute;
                sInterval.intval.day_second.second = (SQLUINTEGER)sSecond;
                sInterval.intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
                break;
            case DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE:
                // Only the days are folded into the leading hour. The minutes have a field of
                // their own here and are copied as they are, so 1 day 2 hours 30 minutes becomes
                // 26 and 30.
                sInterval.intval.day_second.hour = (SQLUINTEGER)( sDays * 24 + sHour );
                sInterval.intval.day_second.minute = (SQLUINTEGER)sMinute;
                sLowerFields = ( ( sSecond | sFraction ) != 0 ) ? STL_TRUE : STL_FALSE;
                break;
            case DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND:
                sInterval.intval.day_second.hour = (SQLUINTEGER)( sDays * 24 + sHour );
                sInterval.intval.day_second.minute = (SQLUINTEGER)sMinute;
                sInterval.intval.day_second.second = (SQLUINTEGER)sSecond;
                sInterval.intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
                break;
            // MINUTE TO SECOND is the one indicator from the member list that has no case above. A
            // new day-time indicator without its own case would silently be split this way.
            default:
                sInterval.intval.day_second.minute = (SQLUINTEGER)( sDays * 1440 + (stlInt64)sHour * 60 + sMinute );
                sInterval.intval.day_second.second = (SQLUINTEGER)sSecond;
                sInterval.intval.day_second.fraction = (SQLUINTEGER)sFraction * 1000;
                break;
        }
    }

    // The type comes from the descriptor and the fields from aIndicatorCode. The two must describe
    // the same interval, or the application would read the wrong fields of the union.
    sInterval.interval_type = (SQLINTERVAL)aArdRec->mDatetimeIntervalCode;
    // The interval fields are unsigned, so the sign is kept apart from them; SQL_TRUE means
    // negative.
    sInterval.interval_sign = ( sNegative == STL_TRUE ) ? SQL_TRUE : SQL_FALSE;
    stlMemmove( aTargetValuePtr, &sInterval, ZLV_LENGTH_INTERVAL );

    // A digit lost by the parser's rounding and a nonzero field the target cannot show are the
    // same warning, pushed once even if both happened.
    sWarned = zlvWarnFraction( ( ( sRounded == STL_TRUE ) || ( sLowerFields == STL_TRUE ) ) ? STL_TRUE : STL_FALSE,
                               aErrorStack );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_INTERVAL, sWarned, aReturn );

    STL_RAMP( RAMP_NO_DATA );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LEADING_FIELD )
    {
        zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_LEADING_FIELD_LOSS, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Each interval member differs only in its indicator, which picks the parser and the way the
// fields are split. aArdRec is passed on here, unlike in the integer members, because the
// precisions and the interval code are read from it.
#define ZLV_CHAR_TO_INTERVAL( aName, aIndicatorCode )                                   \
    ZLV_DECLARE_SQL_TO_C( aName )                                                       \
    {                                                                                   \
        (void)aValueBlock;                                                              \
        (void)aIpdRec;                                                                  \
        return zlvCharToInterval( aStmt, aDataValue, aOffset, aTargetValuePtr,          \
                                  aIndicator, aArdRec, aIndicatorCode, aReturn,         \
                                  aErrorStack );                                        \
    }

// The indicator must match the interval named by the member. A mismatch would still compile, and
// the value would be read and split as another interval.
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalYear, DTL_INTERVAL_INDICATOR_YEAR )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalMonth, DTL_INTERVAL_INDICATOR_MONTH )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalDay, DTL_INTERVAL_INDICATOR_DAY )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalHour, DTL_INTERVAL_INDICATOR_HOUR )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalMinute, DTL_INTERVAL_INDICATOR_MINUTE )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalSecond, DTL_INTERVAL_INDICATOR_SECOND )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalYearToMonth, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalDayToHour, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalDayToMinute, DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalDayToSecond, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalHourToMinute, DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalHourToSecond, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND )
ZLV_CHAR_TO_INTERVAL( zlvSqlCharToCIntervalMinuteToSecond, DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND )

/*
 * CHARACTER VARYING and CHARACTER LONG VARYING: the CHARACTER members.
 */
#define ZLV_CHARACTER_ENTRY( aName, aCharacterMember )                      \
    ZLV_DECLARE_SQL_TO_C( aName )                                           \
    {                                                                       \
        return aCharacterMember( aStmt, aValueBlock, aDataValue, aOffset,   \
                                 aTargetValuePtr, aIndicator, aArdRec,      \
                                 aIpdRec, aReturn, aErrorStack );           \
    }

ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCChar, zlvSqlCharToCChar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCWchar, zlvSqlCharToCWchar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCLongVarChar, zlvSqlCharToCLongVarChar )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBinary, zlvSqlCharToCBinary )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCLongVarBinary, zlvSqlCharToCLongVarBinary )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCNumeric, zlvSqlCharToCNumeric )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSTinyInt, zlvSqlCharToCSTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUTinyInt, zlvSqlCharToCUTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSShort, zlvSqlCharToCSShort )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUShort, zlvSqlCharToCUShort )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSLong, zlvSqlCharToCSLong )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCULong, zlvSqlCharToCULong )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCSBigInt, zlvSqlCharToCSBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCUBigInt, zlvSqlCharToCUBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBit, zlvSqlCharToCBit )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCFloat, zlvSqlCharToCFloat )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCDouble, zlvSqlCharToCDouble )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCBoolean, zlvSqlCharToCBoolean )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCDate, zlvSqlCharToCDate )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTime, zlvSqlCharToCTime )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimestamp, zlvSqlCharToCTimestamp )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimeTz, zlvSqlCharToCTimeTz )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCTimestampTz, zlvSqlCharToCTimestampTz )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalYear, zlvSqlCharToCIntervalYear )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMonth, zlvSqlCharToCIntervalMonth )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDay, zlvSqlCharToCIntervalDay )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHour, zlvSqlCharToCIntervalHour )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMinute, zlvSqlCharToCIntervalMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalSecond, zlvSqlCharToCIntervalSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalYearToMonth, zlvSqlCharToCIntervalYearToMonth )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToHour, zlvSqlCharToCIntervalDayToHour )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToMinute, zlvSqlCharToCIntervalDayToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalDayToSecond, zlvSqlCharToCIntervalDayToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHourToMinute, zlvSqlCharToCIntervalHourToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalHourToSecond, zlvSqlCharToCIntervalHourToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlVarCharToCIntervalMinuteToSecond, zlvSqlCharToCIntervalMinuteToSecond )

ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCChar, zlvSqlCharToCChar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCWchar, zlvSqlCharToCWchar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCLongVarChar, zlvSqlCharToCLongVarChar )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBinary, zlvSqlCharToCBinary )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCLongVarBinary, zlvSqlCharToCLongVarBinary )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCNumeric, zlvSqlCharToCNumeric )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSTinyInt, zlvSqlCharToCSTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUTinyInt, zlvSqlCharToCUTinyInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSShort, zlvSqlCharToCSShort )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUShort, zlvSqlCharToCUShort )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSLong, zlvSqlCharToCSLong )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCULong, zlvSqlCharToCULong )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCSBigInt, zlvSqlCharToCSBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCUBigInt, zlvSqlCharToCUBigInt )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBit, zlvSqlCharToCBit )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCFloat, zlvSqlCharToCFloat )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCDouble, zlvSqlCharToCDouble )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCBoolean, zlvSqlCharToCBoolean )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCDate, zlvSqlCharToCDate )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTime, zlvSqlCharToCTime )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimestamp, zlvSqlCharToCTimestamp )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimeTz, zlvSqlCharToCTimeTz )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCTimestampTz, zlvSqlCharToCTimestampTz )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalYear, zlvSqlCharToCIntervalYear )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMonth, zlvSqlCharToCIntervalMonth )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDay, zlvSqlCharToCIntervalDay )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHour, zlvSqlCharToCIntervalHour )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMinute, zlvSqlCharToCIntervalMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalSecond, zlvSqlCharToCIntervalSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalYearToMonth, zlvSqlCharToCIntervalYearToMonth )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToHour, zlvSqlCharToCIntervalDayToHour )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToMinute, zlvSqlCharToCIntervalDayToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalDayToSecond, zlvSqlCharToCIntervalDayToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHourToMinute, zlvSqlCharToCIntervalHourToMinute )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalHourToSecond, zlvSqlCharToCIntervalHourToSecond )
ZLV_CHARACTER_ENTRY( zlvSqlLongVarCharToCIntervalMinuteToSecond, zlvSqlCharToCIntervalMinuteToSecond )
