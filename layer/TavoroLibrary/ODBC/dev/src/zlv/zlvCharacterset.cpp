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

    STL_TRY_THROW( sLength > 0, RAMP_ERR_BAD_LENGTH );

    *aLength = sLength;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BAD_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH,
                      ZLV_DETAIL_BAD_TEXT_LENGTH,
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

    (void)aErrorStack;

    if( sCount >= 0 )
    {
        /* a cut piece ends at a whole character; the next piece starts at the next one */
        sCount = zlvGetWholeCharBytes( aStmt->mDbc->mDbCharset,
                                       (stlChar *)aValue->mValue + *aOffset,
                                       sRemaining,
                                       sCount );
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

stlStatus zlvConvertResultSet( zlsStmt       * aStmt,
                               stlInt64      * aOffset,
                               dtlDataValue  * aValue,
                               stlChar       * aBuffer,
                               stlInt64        aBufferLength,
                               stlInt64      * aReturnedLength,
                               stlErrorStack * aErrorStack )
{
    dtlCharacterSetID sClientCharset = zlvGetClientCharset( aStmt );
    dtlCharacterSetID sDbCharset = zlvGetDbCharset( aStmt );
    stlInt64          sSpace = STL_MAX( aBufferLength - 1, 0 );
    stlInt64          sDelivered = 0;
    stlInt64          sTotal = 0;
    stlInt64          sWritten = 0;

    STL_TRY( dtlMbConversion( sDbCharset,
                              sClientCharset,
                              (stlChar *)aValue->mValue + *aOffset,
                              aValue->mLength - *aOffset,
                              aBuffer,
                              sSpace,
                              &sDelivered,
                              &sTotal,
                              aErrorStack ) == STL_SUCCESS );

    if( aBufferLength - 1 >= 0 )
    {
        /* a cut text ends at its last whole character: the zero byte follows it */
        sWritten = sTotal;
        if( sTotal > sSpace )
        {
            STL_TRY( dtlMbConversion( sDbCharset,
                                      sClientCharset,
                                      (stlChar *)aValue->mValue + *aOffset,
                                      sDelivered,
                                      NULL,
                                      0,
                                      NULL,
                                      &sWritten,
                                      aErrorStack ) == STL_SUCCESS );
        }
        aBuffer[sWritten] = '\0';
        *aOffset += sDelivered;
    }

    if( aReturnedLength != NULL )
    {
        *aReturnedLength = sTotal;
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
