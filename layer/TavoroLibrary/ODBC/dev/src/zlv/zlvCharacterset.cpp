/*
 * zlvCharacterset.cpp: the connection's three text conversions (SQL text
 * to the server, result text to the application, diagnostic messages),
 * each passing text through or converting between the client and the
 * database character set.
 */
#include <zlDef.h>
#include <zlv.h>
#include <zlvConvert.h>

static dtlCharacterSetID zlvGetClientCharset( zlsStmt * aStmt )
{
    return aStmt->mDbc->mClientFuncVector.mGetCharSetIDFunc( aStmt );
}

static dtlCharacterSetID zlvGetDbCharset( zlsStmt * aStmt )
{
    return aStmt->mDbc->mDbFuncVector.mGetCharSetIDFunc( aStmt );
}

/*
 * Makes the statement's SQL-text buffer hold more than aNeeded bytes; the
 * buffer is reused from call to call and grows only for a longer text.
 */
static stlStatus zlvReserveSqlText( zlsStmt * aStmt, stlInt64 aNeeded, stlErrorStack * aErrorStack )
{
    void * sBuffer = NULL;

    if( aStmt->mSqlTextSize > aNeeded )
    {
        return STL_SUCCESS;
    }

    if( aStmt->mSqlText != NULL )
    {
        stlFreeHeap( aStmt->mSqlText );
        aStmt->mSqlText = NULL;
        aStmt->mSqlTextSize = 0;
    }

    STL_TRY( stlAllocHeap( &sBuffer, aNeeded + 1, aErrorStack ) == STL_SUCCESS );

    aStmt->mSqlText = (stlChar *)sBuffer;
    aStmt->mSqlTextSize = aNeeded + 1;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlvGetSqlLength( stlChar       * aSql,
                                  stlInt32        aSqlLength,
                                  stlInt64      * aLength,
                                  stlErrorStack * aErrorStack )
{
    stlInt64 sLength = aSqlLength;

    if( aSqlLength == SQL_NTS )
    {
        sLength = ( aSql == NULL ) ? 0 : (stlInt64)stlStrlen( aSql );
    }
    else
    {
        /* a length that counts the terminator (sizeof of a literal): the NUL bytes at its end are the text's end */
        while( ( sLength > 0 ) && ( aSql != NULL ) && ( aSql[sLength - 1] == '\0' ) )
        {
            sLength--;
        }
    }

    STL_TRY_THROW( sLength > 0, RAMP_ERR_BAD_LENGTH );
    /* the copy is read up to its terminator: a NUL inside would run a text cut short of what was given */
    STL_TRY_THROW( stlMemchr( aSql, '\0', sLength ) == NULL, RAMP_ERR_NUL_IN_TEXT );

    *aLength = sLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BAD_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ZLV_DETAIL_BAD_TEXT_LENGTH,
                      aErrorStack );
    }

    STL_CATCH( RAMP_ERR_NUL_IN_TEXT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ZLV_DETAIL_NUL_IN_TEXT,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvNonConvertSQL( zlsStmt        * aStmt,
                            stlChar        * aSql,
                            stlInt32         aSqlLength,
                            stlChar       ** aOutSql,
                            stlErrorStack  * aErrorStack )
{
    stlInt64 sLength = 0;

    STL_TRY( zlvGetSqlLength( aSql, aSqlLength, &sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlvReserveSqlText( aStmt, sLength, aErrorStack ) == STL_SUCCESS );

    stlMemmove( aStmt->mSqlText, aSql, sLength );
    aStmt->mSqlText[sLength] = '\0';
    *aOutSql = aStmt->mSqlText;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvConvertSQL( zlsStmt        * aStmt,
                         stlChar        * aSql,
                         stlInt32         aSqlLength,
                         stlChar       ** aOutSql,
                         stlErrorStack  * aErrorStack )
{
    dtlCharacterSetID sClientCharset = zlvGetClientCharset( aStmt );
    dtlCharacterSetID sDbCharset = zlvGetDbCharset( aStmt );
    stlInt64          sLength = 0;
    stlInt64          sSpace;
    stlInt64          sOffset = 0;
    stlInt64          sTotal = 0;
    stlInt8           sDbMax;

    STL_TRY( dtlCheckCharacterSet( sDbCharset, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlvGetSqlLength( aSql, aSqlLength, &sLength, aErrorStack ) == STL_SUCCESS );

    sDbMax = dtlGetMbMaxLength( sDbCharset );
    sSpace = ( sDbMax == 1 ) ? sLength : (stlInt64)sDbMax * ( sLength / 2 + 1 );

    STL_TRY( zlvReserveSqlText( aStmt, sSpace, aErrorStack ) == STL_SUCCESS );

    stlMemset( aStmt->mSqlText, 0, sSpace + 1 );
    STL_TRY( dtlMbConversion( sClientCharset,
                              sDbCharset,
                              aSql,
                              sLength,
                              aStmt->mSqlText,
                              sSpace,
                              &sOffset,
                              &sTotal,
                              aErrorStack ) == STL_SUCCESS );

    /* the estimate holds the whole text for the supported sets; never write past it */
    aStmt->mSqlText[STL_MIN( sTotal, sSpace )] = '\0';
    *aOutSql = aStmt->mSqlText;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvNonConvertResultSet( zlsStmt       * aStmt,
                                  stlInt64      * aOffset,
                                  dtlDataValue  * aValue,
                                  stlChar       * aBuffer,
                                  stlInt64        aBufferLength,
                                  stlInt64      * aReturnedLength,
                                  stlErrorStack * aErrorStack )
{
    stlInt64 sRemaining = aValue->mLength - *aOffset;
    stlInt64 sCount = STL_MIN( aBufferLength - 1, sRemaining );

    (void)aStmt;
    (void)aErrorStack;

    /* bytes are bytes: a piece may end inside a character, the next one goes on from there */
    if( sCount >= 0 )
    {
        /* most cells are short: a fixed-width copy beats the call */
        if( sCount < STL_COPY_FUNC_COUNT )
        {
            gCopyFunc[sCount]( aBuffer, (stlChar *)aValue->mValue + *aOffset );
        }
        else
        {
            stlMemmove( aBuffer, (stlChar *)aValue->mValue + *aOffset, sCount );
        }
        aBuffer[sCount] = '\0';
        *aOffset += sCount;
    }

    if( aReturnedLength != NULL )
    {
        *aReturnedLength = sRemaining;
    }

    return STL_SUCCESS;
}

/* Converted bytes of one character: UTF-8 and GB18030 take at most four, UTF-16 two units. */
#define ZLV_CHAR_BYTES_MAX  8

/* Result text from the database set into the client set, or into UTF-16 (native order). */
static stlStatus zlvConvertText( zlcDbc        * aDbc,
                                 stlBool         aWide,
                                 const stlChar * aSource,
                                 stlInt64        aLength,
                                 void          * aDest,
                                 stlInt64        aDestSize,
                                 stlInt64      * aConsumed,
                                 stlInt64      * aTotal,
                                 stlErrorStack * aErrorStack )
{
    if( aLength <= 0 )
    {
        if( aConsumed != NULL )
        {
            *aConsumed = 0;
        }
        *aTotal = 0;
        return STL_SUCCESS;
    }

    if( aWide == STL_TRUE )
    {
        return dtlMbToUnicodeConversion( aDbc->mDbCharset, DTL_UNICODE_UTF16, aSource, aLength, aDest,
                                         aDestSize, aConsumed, aTotal, aErrorStack );
    }

    return dtlMbConversion( aDbc->mDbCharset, aDbc->mClientCharset, aSource, aLength, (stlChar *)aDest,
                            aDestSize, aConsumed, aTotal, aErrorStack );
}

/* The character at aSource (aAvailable bytes there): its source length and its converted bytes. */
static stlStatus zlvConvertOneChar( zlcDbc        * aDbc,
                                    stlBool         aWide,
                                    const stlChar * aSource,
                                    stlInt64        aAvailable,
                                    stlChar       * aBytes,
                                    stlInt64      * aSourceLength,
                                    stlInt64      * aLength,
                                    stlErrorStack * aErrorStack )
{
    stlInt8 sLength = 0;

    STL_TRY( dtlMbStrVerify( aDbc->mDbCharset, aSource, aAvailable, &sLength, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlvConvertText( aDbc, aWide, aSource, sLength, aBytes, ZLV_CHAR_BYTES_MAX, NULL, aLength,
                             aErrorStack ) == STL_SUCCESS );

    *aSourceLength = sLength;
    *aLength = STL_MIN( *aLength, ZLV_CHAR_BYTES_MAX );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* The converted length of the rest of this value from aOffset in this form, when aRest holds it. */
static stlBool zlvFindRest( const zlsPieceRest  * aRest,
                            const dtlDataValue  * aValue,
                            stlBool               aWide,
                            stlInt64              aOffset,
                            stlInt64            * aLength )
{
    if( ( aRest == NULL ) || ( aRest->mKnown == STL_FALSE ) || ( aRest->mValue != aValue->mValue ) ||
        ( aRest->mValueLength != aValue->mLength ) || ( aRest->mWide != aWide ) || ( aRest->mOffset != aOffset ) )
    {
        return STL_FALSE;
    }

    *aLength = aRest->mLength;

    return STL_TRUE;
}

static void zlvKeepRest( zlsPieceRest       * aRest,
                         const dtlDataValue * aValue,
                         stlBool              aWide,
                         stlInt64             aOffset,
                         stlInt64             aLength )
{
    if( aRest != NULL )
    {
        aRest->mValue = aValue->mValue;
        aRest->mValueLength = aValue->mLength;
        aRest->mOffset = aOffset;
        aRest->mLength = aLength;
        aRest->mWide = aWide;
        aRest->mKnown = STL_TRUE;
    }
}

/* Source bytes a window takes beyond its estimate: two of the longest characters. */
#define ZLV_WINDOW_SLACK  8

/*
 * The whole characters converted from the start of aSource (aLength bytes,
 * aTotal converted bytes, more than aRoom) that fit in aRoom bytes of
 * aDest, as one conversion of all of it would store them; but converted a
 * window at a time, each about as long as the room left takes at the
 * text's own rate and a little more, so that the cost follows what is
 * stored.  aConsumed receives their source bytes, aStored their converted
 * bytes.
 */
static stlStatus zlvFillPiece( zlcDbc        * aDbc,
                               stlBool         aWide,
                               const stlChar * aSource,
                               stlInt64        aLength,
                               stlInt64        aTotal,
                               stlChar       * aDest,
                               stlInt64        aRoom,
                               stlInt64      * aConsumed,
                               stlInt64      * aStored,
                               stlErrorStack * aErrorStack )
{
    stlFloat64 sRate = (stlFloat64)aLength / (stlFloat64)aTotal;
    stlInt64   sConsumed = 0;
    stlInt64   sStored = 0;
    stlInt64   sLeft;
    stlInt64   sWindow;
    stlInt64   sTaken = 0;
    stlInt64   sTotal = 0;
    stlInt64   sTail = 0;

    while( ( sConsumed < aLength ) && ( sStored < aRoom ) )
    {
        sLeft = aRoom - sStored;

        /* a window ends after a whole character; a damaged text goes whole, as the first piece took it */
        sWindow = zlvGetWholeCharBytes( aDbc->mDbCharset, aSource + sConsumed, aLength - sConsumed,
                                        (stlInt64)( (stlFloat64)sLeft * sRate ) + ZLV_WINDOW_SLACK );
        if( sWindow <= 0 )
        {
            sWindow = aLength - sConsumed;
        }

        STL_TRY( zlvConvertText( aDbc, aWide, aSource + sConsumed, sWindow, aDest + sStored, sLeft, &sTaken,
                                 &sTotal, aErrorStack ) == STL_SUCCESS );
        if( sTotal <= sLeft )
        {
            /* all of it stored: the next window at the rate this one went */
            if( sTotal > 0 )
            {
                sRate = (stlFloat64)sWindow / (stlFloat64)sTotal;
            }
            sConsumed += sWindow;
            sStored += sTotal;
            continue;
        }

        /* the room ended inside the window: what was stored is all but the tail's converted bytes */
        STL_TRY( zlvConvertText( aDbc, aWide, aSource + sConsumed + sTaken, sWindow - sTaken, NULL, 0, NULL,
                                 &sTail, aErrorStack ) == STL_SUCCESS );
        sConsumed += sTaken;
        sStored += sTotal - sTail;
        break;
    }

    *aConsumed = sConsumed;
    *aStored = sStored;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvConvertPiece( zlsStmt       * aStmt,
                           stlBool         aWide,
                           dtlDataValue  * aValue,
                           stlInt64      * aOffset,
                           zlsSplitChar  * aSplit,
                           zlsPieceRest  * aRest,
                           stlChar       * aBuffer,
                           stlInt64        aSpace,
                           stlInt64      * aWritten,
                           stlInt64      * aRemaining,
                           stlErrorStack * aErrorStack )
{
    zlcDbc        * sDbc = aStmt->mDbc;
    const stlChar * sValue = (const stlChar *)aValue->mValue;
    stlChar         sChar[ZLV_CHAR_BYTES_MAX];
    stlInt64        sOffset = *aOffset;
    stlInt64        sCharSource = 0;
    stlInt64        sCharLength = 0;
    stlInt64        sDelivered = 0;
    stlInt64        sOwed = 0;
    stlInt64        sWritten = 0;
    stlInt64        sConsumed = 0;
    stlInt64        sTotal = 0;
    stlInt64        sStored = 0;
    stlInt64        sWhole = 0;
    stlInt64        sRoom;
    stlBool         sKnown;

    /* the character the last piece ended in, when this piece is of the same form */
    if( ( aSplit != NULL ) && ( aSplit->mDelivered > 0 ) && ( aSplit->mOffset == sOffset ) &&
        ( aSplit->mWide == aWide ) )
    {
        STL_TRY( zlvConvertOneChar( sDbc, aWide, sValue + sOffset, aValue->mLength - sOffset, sChar,
                                    &sCharSource, &sCharLength, aErrorStack ) == STL_SUCCESS );
        sDelivered = STL_MIN( (stlInt64)aSplit->mDelivered, sCharLength );
        sOwed = sCharLength - sDelivered;
        sWritten = STL_MIN( sOwed, STL_MAX( aSpace, 0 ) );
        stlMemmove( aBuffer, sChar + sDelivered, sWritten );

        /* the rest measured from the character goes on past it */
        if( zlvFindRest( aRest, aValue, aWide, sOffset, &sTotal ) == STL_TRUE )
        {
            zlvKeepRest( aRest, aValue, aWide, sOffset + sCharSource, sTotal - sCharLength );
        }
    }

    sKnown = zlvFindRest( aRest, aValue, aWide, sOffset + sCharSource, &sTotal );

    if( ( aSpace < 0 ) || ( sWritten < sOwed ) )
    {
        /* no room past the split character: the rest is only measured, once */
        if( sWritten > 0 )
        {
            aSplit->mDelivered = (stlInt8)( sDelivered + sWritten );
        }
        if( sKnown == STL_FALSE )
        {
            STL_TRY( zlvConvertText( sDbc, aWide, sValue + sOffset + sCharSource,
                                     aValue->mLength - sOffset - sCharSource, NULL, 0, NULL, &sTotal,
                                     aErrorStack ) == STL_SUCCESS );
            zlvKeepRest( aRest, aValue, aWide, sOffset + sCharSource, sTotal );
        }
        *aWritten = sWritten;
        *aRemaining = sOwed + sTotal;
        return STL_SUCCESS;
    }

    sOffset += sCharSource;
    if( aSplit != NULL )
    {
        aSplit->mDelivered = 0;
    }

    sRoom = aSpace - sWritten;
    if( ( sKnown == STL_FALSE ) || ( sTotal <= sRoom ) )
    {
        /* the first piece, or the last: one conversion of all the rest stores what fits and measures it */
        STL_TRY( zlvConvertText( sDbc, aWide, sValue + sOffset, aValue->mLength - sOffset, aBuffer + sWritten,
                                 sRoom, &sConsumed, &sTotal, aErrorStack ) == STL_SUCCESS );
        sStored = sTotal;
        if( sTotal > sRoom )
        {
            /* characters are stored while they fit whole */
            STL_TRY( zlvConvertText( sDbc, aWide, sValue + sOffset, sConsumed, NULL, 0, NULL, &sStored,
                                     aErrorStack ) == STL_SUCCESS );
        }
    }
    else
    {
        STL_TRY( zlvFillPiece( sDbc, aWide, sValue + sOffset, aValue->mLength - sOffset, sTotal,
                               aBuffer + sWritten, sRoom, &sConsumed, &sStored, aErrorStack ) == STL_SUCCESS );
    }
    sWhole = sStored;

    /* the room the whole characters left, if any, takes the next one's start */
    if( ( sTotal > sRoom ) && ( sStored < sRoom ) )
    {
        STL_TRY( zlvConvertOneChar( sDbc, aWide, sValue + sOffset + sConsumed,
                                    aValue->mLength - sOffset - sConsumed, sChar, &sCharSource,
                                    &sCharLength, aErrorStack ) == STL_SUCCESS );
        stlMemmove( aBuffer + sWritten + sStored, sChar, sRoom - sStored );
        if( aSplit != NULL )
        {
            aSplit->mOffset = sOffset + sConsumed;
            aSplit->mDelivered = (stlInt8)( sRoom - sStored );
            aSplit->mWide = aWide;
        }
        sStored = sRoom;
    }

    zlvKeepRest( aRest, aValue, aWide, sOffset + sConsumed, sTotal - sWhole );

    *aOffset = sOffset + sConsumed;
    *aWritten = sWritten + sStored;
    *aRemaining = sOwed + sTotal;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvConvertResultSet( zlsStmt       * aStmt,
                               stlInt64      * aOffset,
                               dtlDataValue  * aValue,
                               stlChar       * aBuffer,
                               stlInt64        aBufferLength,
                               stlInt64      * aReturnedLength,
                               stlErrorStack * aErrorStack )
{
    stlInt64 sWritten = 0;
    stlInt64 sRemaining = 0;

    STL_TRY( zlvConvertPiece( aStmt,
                              STL_FALSE,
                              aValue,
                              aOffset,
                              zlvGetSplitChar( aStmt, aOffset ),
                              zlvGetPieceRest( aStmt, aOffset ),
                              aBuffer,
                              aBufferLength - 1,
                              &sWritten,
                              &sRemaining,
                              aErrorStack ) == STL_SUCCESS );

    if( aBufferLength >= 1 )
    {
        aBuffer[sWritten] = '\0';
    }

    if( aReturnedLength != NULL )
    {
        *aReturnedLength = sRemaining;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Size of a message: prefix, message, detail, " : ", "\n" and the terminator. */
static stlInt64 zlvGetMessageSize( stlErrorData * aErrorData, const stlChar * aFurtherText )
{
    stlInt64 sSize;

    sSize = stlStrlen( ZLV_MESSAGE_VENDOR ) + stlStrlen( ZLV_MESSAGE_ODBC ) +
            stlStrlen( ZLV_MESSAGE_PRODUCT ) + stlStrlen( aErrorData->mErrorMessage ) +
            stlStrlen( aErrorData->mDetailErrorMessage ) + 5;

    if( aFurtherText != NULL )
    {
        sSize += stlStrlen( aFurtherText ) + 1;
    }

    return sSize;
}

stlStatus zlvNonConvertError( zlsStmt       * aStmt,
                              stlErrorData  * aErrorData,
                              const stlChar * aFurtherText,
                              zldDiag       * aDiag,
                              zldDiagRec    * aDiagRec,
                              stlErrorStack * aErrorStack )
{
    stlInt64  sSize = zlvGetMessageSize( aErrorData, aFurtherText );
    stlChar * sMessage = NULL;

    (void)aStmt;

    STL_TRY( stlAllocRegionMem( &aDiag->mRegionMem,
                                (stlInt32)sSize,
                                (void **)&sMessage,
                                aErrorStack ) == STL_SUCCESS );

    if( aErrorData->mDetailErrorMessage[0] != '\0' )
    {
        stlSnprintf( sMessage, sSize, "%s%s%s%s : %s\n%s",
                     ZLV_MESSAGE_VENDOR, ZLV_MESSAGE_ODBC, ZLV_MESSAGE_PRODUCT,
                     aErrorData->mErrorMessage, aErrorData->mDetailErrorMessage,
                     ( aFurtherText == NULL ) ? "" : aFurtherText );
    }
    else
    {
        stlSnprintf( sMessage, sSize, "%s%s%s%s\n%s",
                     ZLV_MESSAGE_VENDOR, ZLV_MESSAGE_ODBC, ZLV_MESSAGE_PRODUCT,
                     aErrorData->mErrorMessage,
                     ( aFurtherText == NULL ) ? "" : aFurtherText );
    }

    aDiagRec->mMessageText = sMessage;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Appends aText converted from the database to the client character set
 * at *aLength; a failed conversion leaves *aLength where it was.
 */
static void zlvAppendConverted( dtlCharacterSetID   aDbCharset,
                                dtlCharacterSetID   aClientCharset,
                                const stlChar     * aText,
                                stlChar           * aMessage,
                                stlInt64            aSize,
                                stlInt64          * aLength )
{
    stlErrorStack sErrorStack;
    stlInt64      sDelivered = 0;
    stlInt64      sTotal = 0;
    stlInt64      sSpace = aSize - 1 - *aLength;

    STL_INIT_ERROR_STACK( &sErrorStack );

    if( sSpace <= 0 )
    {
        return;
    }

    if( dtlMbConversion( aDbCharset,
                         aClientCharset,
                         aText,
                         stlStrlen( aText ),
                         aMessage + *aLength,
                         sSpace,
                         &sDelivered,
                         &sTotal,
                         &sErrorStack ) == STL_SUCCESS )
    {
        if( sTotal > sSpace )
        {
            /* cut at the last whole character stored, which can be short of the space */
            sTotal = 0;
            if( dtlMbConversion( aDbCharset, aClientCharset, aText, sDelivered, NULL, 0, NULL, &sTotal,
                                 &sErrorStack ) != STL_SUCCESS )
            {
                sTotal = 0;
            }
        }
        *aLength += STL_MIN( sTotal, sSpace );
    }
    aMessage[*aLength] = '\0';
}

static void zlvAppendText( const stlChar * aText, stlChar * aMessage, stlInt64 aSize, stlInt64 * aLength )
{
    stlStrncpy( aMessage + *aLength, aText, aSize - *aLength );
    *aLength += stlStrlen( aMessage + *aLength );
}

stlStatus zlvConvertError( zlsStmt       * aStmt,
                           stlErrorData  * aErrorData,
                           const stlChar * aFurtherText,
                           zldDiag       * aDiag,
                           zldDiagRec    * aDiagRec,
                           stlErrorStack * aErrorStack )
{
    dtlCharacterSetID sDbCharset = zlvGetDbCharset( aStmt );
    dtlCharacterSetID sClientCharset = zlvGetClientCharset( aStmt );
    stlInt64          sSize = zlvGetMessageSize( aErrorData, aFurtherText );
    stlInt64          sLength = 0;
    stlInt64          sBeforeDetail;
    stlInt8           sDbMax;
    stlInt8           sClientMax;
    stlChar         * sMessage = NULL;

    /* the ids come from the session; an id the tables do not know is not converted from */
    STL_TRY( dtlCheckCharacterSet( sDbCharset, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtlCheckCharacterSet( sClientCharset, aErrorStack ) == STL_SUCCESS );

    sDbMax = dtlGetMbMaxLength( sDbCharset );
    sClientMax = dtlGetMbMaxLength( sClientCharset );
    if( sDbMax <= sClientMax )
    {
        sSize *= ( sClientMax / sDbMax );
    }

    STL_TRY( stlAllocRegionMem( &aDiag->mRegionMem,
                                (stlInt32)sSize,
                                (void **)&sMessage,
                                aErrorStack ) == STL_SUCCESS );

    stlSnprintf( sMessage, sSize, "%s%s%s%s",
                 ZLV_MESSAGE_VENDOR, ZLV_MESSAGE_ODBC, ZLV_MESSAGE_PRODUCT,
                 aErrorData->mErrorMessage );
    sLength = stlStrlen( sMessage );

    if( aErrorData->mDetailErrorMessage[0] != '\0' )
    {
        sBeforeDetail = sLength;
        zlvAppendText( " : ", sMessage, sSize, &sLength );
        zlvAppendConverted( sDbCharset, sClientCharset, aErrorData->mDetailErrorMessage,
                            sMessage, sSize, &sLength );
        if( sLength == sBeforeDetail + 3 )
        {
            /* the detail did not convert: the separator goes again */
            sLength = sBeforeDetail;
            sMessage[sLength] = '\0';
        }
    }

    zlvAppendText( "\n", sMessage, sSize, &sLength );

    if( aFurtherText != NULL )
    {
        zlvAppendConverted( sDbCharset, sClientCharset, aFurtherText, sMessage, sSize, &sLength );
    }

    aDiagRec->mMessageText = sMessage;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
