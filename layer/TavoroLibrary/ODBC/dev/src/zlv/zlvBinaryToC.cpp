/*
 * zlvBinaryToC.cpp: server BINARY, BINARY VARYING, BINARY LONG VARYING and
 * ROWID values to C.  Binary values go out piecewise, as raw bytes or as
 * upper-case hexadecimal text; the read offset always counts source bytes.
 * A ROWID goes out whole as its 23-character text.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>

// Counted without a terminator. With one, the smallest buffers that pass are 24 bytes for narrow
// text and 48 bytes for UTF-16.
#define ZLV_ROWID_TEXT_LENGTH  23

/* Column sizes beyond this are not sizes any buffer could have; they pad nothing. */
#define ZLV_MAX_COLUMN_SIZE    ( STL_INT64_C( 1 ) << 40 )

/* The IPD of an OUT parameter whose declared column size can shape the value. */
static stlBool zlvHasColumnSize( const zldDescRec * aIpdRec )
{
    // A NULL record or a negative size means that no column shapes the value. The upper limit also
    // keeps the later products in range: 4 * 2^40 is only 2^42.
    return ( ( aIpdRec != NULL ) &&
             ( aIpdRec->mOutColumnSize >= 0 ) &&
             ( aIpdRec->mOutColumnSize <= ZLV_MAX_COLUMN_SIZE ) ) ? STL_TRUE : STL_FALSE;
}

/* The end of a piecewise delivery: StrLen_or_Ind, and 01004 when the rest did not fit. */
static void zlvEndPiece( SQLLEN        * aIndicator,
                         stlInt64        aLength,
                         stlBool         aTruncated,
                         SQLRETURN     * aReturn,
                         stlErrorStack * aErrorStack )
{
    // The application may pass no indicator; it then learns of a cut only through the 01004 below.
    if( aIndicator != NULL )
    {
        *aIndicator = aLength;
    }

    // Truncation is a warning, not a failure: the converters still return STL_SUCCESS, and
    // SQL_SUCCESS_WITH_INFO travels to the caller through *aReturn.
    if( aTruncated == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, ZLV_DETAIL_TEXT_TRUNCATED, aErrorStack );
        *aReturn = SQL_SUCCESS_WITH_INFO;
    }
    else
    {
        *aReturn = SQL_SUCCESS;
    }
}

/*
 * Raw bytes, no terminator; an OUT parameter declared SQL_BINARY is padded
 * to its column size, and one longer than its column keeps the column's
 * bytes with 01004 and its whole length.
 */
static stlStatus zlvBinaryToBinary( dtlDataValue  * aDataValue,
                                    stlBool         aLongVarying,
                                    stlInt64      * aOffset,
                                    void          * aTargetValuePtr,
                                    SQLLEN        * aIndicator,
                                    zldDescRec    * aArdRec,
                                    zldDescRec    * aIpdRec,
                                    SQLRETURN     * aReturn,
                                    stlErrorStack * aErrorStack )
{
    // *aOffset is the number of source bytes handed out by earlier calls, so this call starts
    // there and sRemaining is what is left. It must not exceed mLength, or the count would be
    // negative.
    const stlChar * sSource = (const stlChar *)aDataValue->mValue + *aOffset;
    stlChar       * sBuffer;
    stlInt64        sBufferLength;
    stlInt64        sRemaining = aDataValue->mLength - *aOffset;
    stlInt64        sCount;
    // The length to report starts as all that was left when the call began, not as what gets
    // copied. That is how the application sees how much it has still to fetch.
    stlInt64        sLength = sRemaining;
    stlInt64        sColumnSize;
    stlBool         sCut = STL_FALSE;

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    // With 10 bytes left and a buffer of 4, 4 are copied, the offset moves by 4 and the indicator
    // says 10 with 01004; the next call starts at byte 4 and reports 6.
    sCount = STL_MIN( sBufferLength, sRemaining );
    stlMemmove( sBuffer, sSource, (stlSize)sCount );
    *aOffset += sCount;

    // The column size matters only once the whole rest fits. Before that the piece is an ordinary
    // truncated one, and there is no free room to pad.
    if( ( zlvHasColumnSize( aIpdRec ) == STL_TRUE ) && ( sRemaining <= sBufferLength ) )
    {
        sColumnSize = aIpdRec->mOutColumnSize;
        if( sRemaining > sColumnSize )
        {
            // sLength fits the buffer here, so the length test at the end would report no
            // truncation; sCut makes it do so. For 12 bytes, a column of 8 and a buffer of 20 the
            // indicator stays 12 and 01004 is pushed.
            sCut = STL_TRUE;
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sRemaining < sColumnSize ) )
        {
            // Padding stops at the end of the buffer: 3 bytes for a column of 8 in a buffer of 6
            // get 3 zero bytes and the length 6. As the length is capped too, padding alone raises
            // no 01004.
            stlMemset( sBuffer + sRemaining, 0x00, (stlSize)( STL_MIN( sColumnSize, sBufferLength ) - sRemaining ) );
            sLength = STL_MIN( sColumnSize, sBufferLength );
        }
    }

    // The comparison is "greater", not "greater or equal": raw bytes carry no terminator, so a
    // value that fills the buffer exactly is complete.
    zlvEndPiece( aIndicator, sLength, ( ( sLength > sBufferLength ) || ( sCut == STL_TRUE ) ) ? STL_TRUE : STL_FALSE,
                 aReturn, aErrorStack );

    return STL_SUCCESS;
}

/*
 * Two hexadecimal digits per byte and a zero byte; fixed-length OUT
 * parameters padded with "0", longer ones cut to their column with 01004.
 */
static stlStatus zlvBinaryToChar( dtlDataValue  * aDataValue,
                                  stlBool         aLongVarying,
                                  stlInt64      * aOffset,
                                  void          * aTargetValuePtr,
                                  SQLLEN        * aIndicator,
                                  zldDescRec    * aArdRec,
                                  zldDescRec    * aIpdRec,
                                  SQLRETURN     * aReturn,
                                  stlErrorStack * aErrorStack )
{
    const stlInt8 * sSource = (const stlInt8 *)aDataValue->mValue + *aOffset;
    stlChar       * sBuffer;
    stlInt64        sBufferLength;
    stlInt64        sRemaining = aDataValue->mLength - *aOffset;
    stlInt64        sCount;
    stlInt64        sRendered = 0;
    stlInt64        sLength;
    stlInt64        sTextSize;
    stlInt64        sEnd;
    stlBool         sCut = STL_FALSE;

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, (void **)&sBuffer, &sBufferLength );

    // With no room even for the zero byte nothing is written and the offset stays, so the same
    // bytes are still there for the next call. The test at the end then gives 01004, even for an
    // empty value.
    if( sBufferLength > 0 )
    {
        // Only whole source bytes are rendered, so that a later piece never starts with half a
        // byte. A buffer of 10 has room for (10 - 1) / 2 = 4 bytes, giving 8 digits and the zero
        // byte; one byte stays unused.
        sCount = STL_MIN( ( sBufferLength - 1 ) / 2, sRemaining );
        STL_TRY( dtlGetStringFromBinaryString( sSource, sCount, sBufferLength - 1, sBuffer, &sRendered, aErrorStack )
                 == STL_SUCCESS );
        sBuffer[sRendered] = '\0';
        *aOffset += sCount;
    }

    // Taken from sRemaining, not from sRendered: with 6 bytes left and a buffer of 10 the
    // indicator says 12, although 8 digits went out.
    sLength = 2 * sRemaining;

    // "Less than" leaves room for the zero byte, so all digits are in the buffer and the writes
    // below stay inside it.
    if( ( zlvHasColumnSize( aIpdRec ) == STL_TRUE ) && ( sLength < sBufferLength ) )
    {
        // The column size counts bytes, the text two digits for each of them.
        sTextSize = 2 * aIpdRec->mOutColumnSize;
        if( sTextSize < sLength )
        {
            // The terminator moves forward to end the text at its column, while sLength keeps the
            // full length. 5 bytes for a column of 3 leave 6 digits, the indicator 10 and, through
            // sCut, 01004.
            sBuffer[sTextSize] = '\0';
            sCut = STL_TRUE;
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sLength < sTextSize ) )
        {
            // One byte is kept for the terminator. 2 bytes for a column of 4 become 4 digits
            // followed by "0000" with length 8; in a buffer of 7 the padding ends at 6.
            sEnd = STL_MIN( sTextSize, sBufferLength - 1 );
            stlMemset( sBuffer + sLength, '0', (stlSize)( sEnd - sLength ) );
            sLength = sEnd;
            sBuffer[sLength] = '\0';
        }
    }

    // "Greater or equal" because of the zero byte: 8 digits in a buffer of 8 are already cut.
    zlvEndPiece( aIndicator, sLength, ( ( sLength >= sBufferLength ) || ( sCut == STL_TRUE ) ) ? STL_TRUE : STL_FALSE,
                 aReturn, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Hexadecimal digits as UTF-16 code units (four bytes per source byte) and a zero unit. */
static stlStatus zlvBinaryToWchar( dtlDataValue  * aDataValue,
                                   stlInt64      * aOffset,
                                   void          * aTargetValuePtr,
                                   SQLLEN        * aIndicator,
                                   zldDescRec    * aArdRec,
                                   zldDescRec    * aIpdRec,
                                   SQLRETURN     * aReturn,
                                   stlErrorStack * aErrorStack )
{
    const stlInt8 * sSource = (const stlInt8 *)aDataValue->mValue + *aOffset;
    stlChar       * sBuffer = (stlChar *)aTargetValuePtr;
    // mOctetLength counts bytes, and 2 of them are set aside for the zero unit. The result is
    // negative when the buffer cannot hold even that, and then nothing is written.
    stlInt64        sRoom = aArdRec->mOctetLength - 2;
    stlInt64        sRemaining = aDataValue->mLength - *aOffset;
    stlInt64        sCount;
    stlInt64        sRendered = 0;
    stlInt64        sLength;
    stlInt64        sTextSize;
    stlInt64        sEnd;
    stlInt64        i;
    SQLWCHAR        sUnit = 0;
    stlBool         sCut = STL_FALSE;

    if( sRoom >= 0 )
    {
        // Four bytes of text per source byte: a buffer of 20 gives sRoom 18, so 4 source bytes go
        // out as 16 bytes of text with the zero unit at byte 16.
        sCount = STL_MIN( sRoom / 4, sRemaining );
        STL_TRY( dtlGetWCharStringFromBinaryString( DTL_UNICODE_UTF16, sSource, sCount, sRoom, sBuffer,
                                                    &sRendered, aErrorStack ) == STL_SUCCESS );
        // The unit goes out through a byte pointer, as the application's buffer need not be
        // aligned for SQLWCHAR.
        stlCopy2Bytes( sBuffer + sRendered, &sUnit );
        *aOffset += sCount;
    }

    sLength = 4 * sRemaining;

    // sRoom already excludes the terminator, so equality still fits here, where zlvBinaryToChar
    // compares with the whole buffer and needs "less than".
    if( ( zlvHasColumnSize( aIpdRec ) == STL_TRUE ) && ( sRoom >= 0 ) && ( sLength <= sRoom ) )
    {
        sTextSize = 4 * aIpdRec->mOutColumnSize;
        // sEnd is where the zero unit goes and sLength what is reported. They part when the value
        // is cut: 5 bytes for a column of 3 end the text at byte 12 but report 20.
        sEnd = sLength;
        if( sTextSize < sLength )
        {
            sEnd = sTextSize;
            sCut = STL_TRUE;
        }
        else if( ( aIpdRec->mFixedLength == 1 ) && ( sLength < sTextSize ) )
        {
            sEnd = STL_MIN( sTextSize, sRoom );
            sUnit = (SQLWCHAR)'0';
            // The padding is the digit "0" as a 2-byte unit, so a plain memory fill with one byte
            // value cannot make it.
            for( i = sLength; i + 1 < sEnd; i += 2 )
            {
                stlCopy2Bytes( sBuffer + i, &sUnit );
            }
            sLength = sEnd;
        }
        // sUnit may still hold the padding digit and has to be cleared before it can serve as the
        // terminator.
        sUnit = 0;
        stlCopy2Bytes( sBuffer + sEnd, &sUnit );
    }

    // When sRoom is negative this holds even for an empty value, since 0 is greater than it; a
    // buffer too small for the terminator is thus reported as truncation.
    zlvEndPiece( aIndicator, sLength, ( ( sLength > sRoom ) || ( sCut == STL_TRUE ) ) ? STL_TRUE : STL_FALSE,
                 aReturn, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// These names are resolved where the macro is expanded, so they have to match the parameter names
// that ZLV_SQL_TO_C_MEMBER gives its functions.
#define ZLV_BINARY_ARGS  aOffset, aTargetValuePtr, aIndicator, aArdRec, aIpdRec, aReturn, aErrorStack

// Each expansion makes five conversions whose names carry aSource, such as zlvSqlBinaryToCBinary.
// The flag passed on tells zlvGetTargetBuffer whether the target is a long varying structure; the
// wide conversion has no such form.
#define ZLV_BINARY_FAMILY( aSource )                                                                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCBinary,                                                \
                         zlvBinaryToBinary( aDataValue, STL_FALSE, ZLV_BINARY_ARGS ) )              \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCLongVarBinary,                                         \
                         zlvBinaryToBinary( aDataValue, STL_TRUE, ZLV_BINARY_ARGS ) )               \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCChar,                                                  \
                         zlvBinaryToChar( aDataValue, STL_FALSE, ZLV_BINARY_ARGS ) )                \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCLongVarChar,                                           \
                         zlvBinaryToChar( aDataValue, STL_TRUE, ZLV_BINARY_ARGS ) )                 \
    ZLV_SQL_TO_C_MEMBER( zlvSql##aSource##ToCWchar,                                                 \
                         zlvBinaryToWchar( aDataValue, ZLV_BINARY_ARGS ) )

// The three server types share the same code. Whether a value is padded depends on mFixedLength in
// the IPD record, not on the member that was called.
ZLV_BINARY_FAMILY( Binary )
ZLV_BINARY_FAMILY( VarBinary )
ZLV_BINARY_FAMILY( LongVarBinary )

/*
 * ROWID: the whole text or nothing.
 */
static stlStatus zlvRowIdToText( zlsStmt       * aStmt,
                                 dtlDataValue  * aDataValue,
                                 stlBool         aWide,
                                 stlBool         aLongVarying,
                                 stlInt64      * aOffset,
                                 void          * aTargetValuePtr,
                                 SQLLEN        * aIndicator,
                                 zldDescRec    * aArdRec,
                                 SQLRETURN     * aReturn,
                                 stlErrorStack * aErrorStack )
{
    /* room for the text in UTF-16 and a zero unit */
    stlChar    sText[2 * ( ZLV_ROWID_TEXT_LENGTH + 1 ) + 16];
    void     * sBuffer;
    stlInt64   sBufferLength;
    stlInt64   sLength = 0;
    SQLWCHAR   sZero = 0;

    // The image is checked before any conversion reads it: a missing value or one of another size
    // is an invalid ROWID, not a truncation.
    STL_TRY_THROW( ( aDataValue->mLength == DTL_ROWID_SIZE ) && ( aDataValue->mValue != NULL ), RAMP_ERR_IMAGE );

    if( aWide == STL_TRUE )
    {
        sBuffer = aTargetValuePtr;
        sBufferLength = aArdRec->mOctetLength;
        // Checked before the conversion, so a buffer that cannot hold 23 units and the zero unit
        // is refused without any work or partial text.
        STL_TRY_THROW( sBufferLength >= 2 * ( ZLV_ROWID_TEXT_LENGTH + 1 ), RAMP_ERR_WHOLE );
        // The text is made in sText and copied only when complete, so a failure on the way leaves
        // the application's buffer untouched.
        STL_TRY( dtlToWCharStringDataValue( DTL_UNICODE_UTF16, aDataValue, 0, 0,
                                            STL_SIZEOF( sText ) - 2, sText, &sLength,
                                            &aStmt->mDbc->mClientFuncVector, aStmt, aErrorStack ) == STL_SUCCESS );
        // sText has more room than the nominal text needs, so the length actually made is checked
        // again before the copy; 2 bytes stay free for the zero unit.
        STL_TRY_THROW( sLength <= sBufferLength - 2, RAMP_ERR_WHOLE );
        stlMemmove( sBuffer, sText, (stlSize)sLength );
        stlCopy2Bytes( (stlChar *)sBuffer + sLength, &sZero );
    }
    else
    {
        // Only the narrow text has a long varying form, so only this branch asks for the place and
        // size of the buffer inside such a structure.
        zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, &sBuffer, &sBufferLength );
        STL_TRY_THROW( sBufferLength > ZLV_ROWID_TEXT_LENGTH, RAMP_ERR_WHOLE );
        STL_TRY( dtlToStringDataValue( aDataValue, 0, 0, STL_SIZEOF( sText ) - 1, sText, &sLength,
                                       &aStmt->mDbc->mClientFuncVector, aStmt, aErrorStack ) == STL_SUCCESS );
        // The same second check as for wide text, with one byte for the terminator.
        STL_TRY_THROW( sLength < sBufferLength, RAMP_ERR_WHOLE );
        stlMemmove( sBuffer, sText, (stlSize)sLength );
        ( (stlChar *)sBuffer )[sLength] = '\0';
    }

    // sLength is in bytes without the terminator: 23 characters report 23 as narrow text and 46 as
    // UTF-16.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, sLength, STL_FALSE, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_IMAGE )
    {
        // Kept apart from RAMP_ERR_WHOLE, because a larger buffer would not help here.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ROWID, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// No IPD record is passed on: a ROWID text is neither padded nor cut to a column size.
#define ZLV_ROWID_ARGS  aOffset, aTargetValuePtr, aIndicator, aArdRec, aReturn, aErrorStack

ZLV_SQL_TO_C_MEMBER( zlvSqlRowIdToCChar,
                     zlvRowIdToText( aStmt, aDataValue, STL_FALSE, STL_FALSE, ZLV_ROWID_ARGS ) )
ZLV_SQL_TO_C_MEMBER( zlvSqlRowIdToCLongVarChar,
                     zlvRowIdToText( aStmt, aDataValue, STL_FALSE, STL_TRUE, ZLV_ROWID_ARGS ) )
ZLV_SQL_TO_C_MEMBER( zlvSqlRowIdToCWchar,
                     zlvRowIdToText( aStmt, aDataValue, STL_TRUE, STL_FALSE, ZLV_ROWID_ARGS ) )
