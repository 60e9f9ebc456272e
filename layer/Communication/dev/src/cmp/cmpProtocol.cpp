/*
 * cmpProtocol.cpp: result envelopes (the error result and its XA form,
 * diagnostic records, notices), value images and the protocol's failure
 * paths.
 */
#include <cstring>
#include <cmpProtocol.h>

/*
 * Failures
 */

stlStatus cmpProtocolError( cmlHandle * aHandle, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    /* the rest of the stream cannot be framed any more */
    aHandle->mIsBroken = STL_TRUE;

    // aDetail names the broken rule and becomes the detail text of the error.
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL,
                  aDetail,
                  aErrorStack );

    // The result is a failure in each case, so a check can return this call directly, as
    // cmpCheckDataType does, while error branches ignore the result and return their own.
    return STL_FAILURE;
}

// Reports a link that was already given up. It leaves the handle alone, in contrast to
// cmpProtocolError, which is what marks it broken.
stlStatus cmpBrokenLinkError( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  CML_ERRCODE_COMMUNICATION_LINK_FAILURE,
                  NULL,
                  aErrorStack );

    return STL_FAILURE;
}

// Called when a failed result carried a record count of zero, so that STL_FAILURE still comes with
// an entry on the stack.
void cmpPushFailureWithoutDiagnostics( stlErrorStack * aErrorStack )
{
    /* a failed command must never leave the caller without a reason */
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  STL_ERRCODE_INTERNAL_ERROR,
                  "the server failed the command without diagnostics",
                  aErrorStack );
}

/*
 * Result envelopes
 */

stlStatus cmpReadResultHeader( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt16      * aType,
                               stlErrorStack * aErrorStack )
{
    // Done before the test for a broken link, so that the cursor is filled in on each way out.
    // cmpBeginResult stores it back even after a failure here.
    STL_IGNORE( cmpBeginReading( aHandle, aCursor, aErrorStack ) );

    /* what is left of a packet after a violation is not a result */
    if( aHandle->mIsBroken == STL_TRUE )
    {
        return cmpBrokenLinkError( aErrorStack );
    }

    /* a result may begin in the next packet, of this message or of the next one */
    if( aCursor->mPos == aCursor->mEnd )
    {
        // STL_TRUE allows the end of a message to be crossed, which is legal only at this point
        // between two results.
        STL_TRY( cmpRecvNextPacket( aHandle, aCursor, STL_TRUE, aErrorStack ) == STL_SUCCESS );
    }

    return cmpReadVarInt16( aHandle, aCursor, aType, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

// Reads aCount records and pushes each one as soon as it is complete, in the order of arrival.
// This fits the oldest-first order in which cmpWriteErrorResult sends them. If reading fails
// midway, the records pushed so far stay on the stack.
stlStatus cmpReadDiagnostics( cmlHandle     * aHandle,
                              cmpCursor     * aCursor,
                              stlInt32        aCount,
                              stlErrorStack * aErrorStack )
{
    stlErrorData sErrorData;
    stlInt32     i;

    for( i = 0; i < aCount; i++ )
    {
        // The level is not part of the record on the wire, so each record gets this one, including
        // those that came with a mere warning.
        sErrorData.mErrorLevel = STL_ERROR_LEVEL_ABORT;

        STL_TRY( cmpReadInt32( aHandle, aCursor, &sErrorData.mExternalErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadInt32( aHandle, aCursor, &sErrorData.mErrorCode, aErrorStack ) == STL_SUCCESS );
        /* longer texts are cut to the record's fields */
        STL_TRY( cmpReadBytesBounded( aHandle,
                                      aCursor,
                                      sErrorData.mErrorMessage,
                                      STL_MAX_ERROR_MESSAGE,
                                      STL_TRUE,
                                      NULL,
                                      NULL,
                                      aErrorStack ) == STL_SUCCESS );
        // The detail text has a limit of its own. Whatever is cut is still consumed, so the next
        // record starts at the right byte.
        STL_TRY( cmpReadBytesBounded( aHandle,
                                      aCursor,
                                      sErrorData.mDetailErrorMessage,
                                      STL_MAX_ERROR_DETAIL,
                                      STL_TRUE,
                                      NULL,
                                      NULL,
                                      aErrorStack ) == STL_SUCCESS );

        stlPushErrorData( &sErrorData, aErrorStack );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads status, optional XA code, and for a warning or a failure the count and records. On success
// the cursor is left on the first field of the result and is not stored, because the caller reads
// on with it. On failure the position is stored here, as there is nothing more for the caller to
// read.
stlStatus cmpReadErrorResultWithCount( cmlHandle     * aHandle,
                                       stlBool       * aIsSkipped,
                                       cmpCursor     * aCursor,
                                       stlBool         aHasXaCode,
                                       stlInt32      * aXaReturnCode,
                                       stlInt32      * aPushedCount,
                                       stlErrorStack * aErrorStack )
{
    stlInt8  sStatus  = 0;
    stlInt8  sCount   = 0;
    stlInt32 sXaCode  = 0;

    // The optional outputs are set before the first read, so they have a defined value even when
    // that read fails.
    if( aIsSkipped != NULL )
    {
        *aIsSkipped = STL_FALSE;
    }
    if( aPushedCount != NULL )
    {
        *aPushedCount = 0;
    }

    STL_TRY( cmpReadByte( aHandle, aCursor, &sStatus, aErrorStack ) == STL_SUCCESS );

    // The XA code stands before anything that depends on the status, so it is delivered for
    // successful, skipped and failed commands alike.
    if( aHasXaCode == STL_TRUE )
    {
        STL_TRY( cmpReadInt32( aHandle, aCursor, &sXaCode, aErrorStack ) == STL_SUCCESS );
        *aXaReturnCode = sXaCode;
    }

    // A status at or below CML_RESULT_STATUS_SUCCESS ends the envelope: no count follows it, and
    // the next byte belongs to the result's own fields.
    STL_TRY_THROW( sStatus > CML_RESULT_STATUS_SUCCESS, RAMP_SUCCESS );

    if( sStatus == CML_RESULT_STATUS_SKIPPED )
    {
        /* only a command of a group is ever skipped */
        STL_TRY_THROW( aIsSkipped != NULL, RAMP_ERR_SKIPPED_ALONE );
        *aIsSkipped = STL_TRUE;
        // A skipped result has neither a count nor records. It returns success, so the caller must
        // look at *aIsSkipped before it reads any field.
        STL_THROW( RAMP_SUCCESS );
    }

    STL_TRY( cmpReadByte( aHandle, aCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    /* a negative count carries no records */
    sCount = STL_MAX( sCount, 0 );

    // A zero count reads nothing and succeeds, so the call needs no test around it.
    STL_TRY( cmpReadDiagnostics( aHandle, aCursor, sCount, aErrorStack ) == STL_SUCCESS );

    // Reported only after all records were read. If reading them fails, the count stays 0 although
    // some may have been pushed.
    if( aPushedCount != NULL )
    {
        *aPushedCount = sCount;
    }

    // A warning has left its records on the stack, yet the command worked and its fields follow.
    // The caller gets success with a stack that is not empty.
    STL_TRY_THROW( sStatus != CML_RESULT_STATUS_WARNING, RAMP_SUCCESS );

    /* the command failed: the next result starts here */
    STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );

    // Tests the count after negative values were raised to 0, so a negative count from the server
    // also gets the substitute error.
    if( sCount == 0 )
    {
        cmpPushFailureWithoutDiagnostics( aErrorStack );
    }

    // The command failed but the stream is intact: the envelope was read to its end and mIsBroken
    // is not set, so further results can be read.
    return STL_FAILURE;

    // Reached for a plain success, a skipped command and a warning, each time without storing the
    // cursor.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SKIPPED_ALONE )
    {
        STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );
        STL_IGNORE( cmpProtocolError( aHandle, "a command that stands alone came back skipped", aErrorStack ) );
    }

    STL_FINISH;

    STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );

    return STL_FAILURE;
}

stlStatus cmpReadErrorResult( cmlHandle     * aHandle,
                              stlBool       * aIsSkipped,
                              cmpCursor     * aCursor,
                              stlErrorStack * aErrorStack )
{
    // With STL_FALSE the XA code is neither read nor stored, so the NULL passed for it is not
    // touched.
    return cmpReadErrorResultWithCount( aHandle, aIsSkipped, aCursor, STL_FALSE, NULL, NULL, aErrorStack );
}

// The XA form of the envelope. aXaReturnCode must point to a variable, as the code is stored there
// without a test for NULL.
stlStatus cmpReadXaErrorResult( cmlHandle     * aHandle,
                                stlBool       * aIsSkipped,
                                cmpCursor     * aCursor,
                                stlInt32      * aXaReturnCode,
                                stlErrorStack * aErrorStack )
{
    return cmpReadErrorResultWithCount( aHandle, aIsSkipped, aCursor, STL_TRUE, aXaReturnCode, NULL, aErrorStack );
}

// The counterpart of cmpReadErrorResultWithCount for diagnostics: it turns the caller's error
// stack into a status, a count and records. An empty stack becomes a plain success, any other a
// warning, so the reading side goes on to the fields in both cases.
stlStatus cmpWriteErrorResult( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlErrorStack * aErrorStack )
{
    // Taken once at the start. A failing write may push onto this same stack, and the count sent
    // must match the records that follow.
    stlInt32       sDepth = stlGetErrorStackDepth( aErrorStack );
    stlErrorData * sData;
    stlInt32       i;

    if( sDepth == 0 )
    {
        STL_TRY( cmpWriteByte( aHandle, aCursor, CML_RESULT_STATUS_SUCCESS, aErrorStack ) == STL_SUCCESS );
        return STL_SUCCESS;
    }

    STL_TRY( cmpWriteByte( aHandle, aCursor, CML_RESULT_STATUS_WARNING, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, aCursor, (stlUInt8)sDepth, aErrorStack ) == STL_SUCCESS );

    /* oldest first: index 0 is the bottom of the stack */
    for( i = 0; i < sDepth; i++ )
    {
        // The four fields go out in the order cmpReadDiagnostics reads them: external code,
        // internal code, message, detail. A change on one side needs the same change on the other.
        sData = stlGetErrorDataWithIdx( aErrorStack, (stlInt16)i );
        STL_TRY( cmpWriteInt32( aHandle, aCursor, sData->mExternalErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteInt32( aHandle, aCursor, sData->mErrorCode, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteText( aHandle, aCursor, sData->mErrorMessage, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteText( aHandle, aCursor, sData->mDetailErrorMessage, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Opens a result for reading. After success with *aIsDone false the caller reads its fields
// through the cursor and then calls cmpEndReading itself. When the result was skipped or the call
// failed, the position is already stored and no field may be read.
stlStatus cmpBeginResult( cmlHandle     * aHandle,
                          cmpCursor     * aCursor,
                          stlBool       * aIsSkipped,
                          stlBool       * aIsDone,
                          stlErrorStack * aErrorStack )
{
    stlInt16 sType = 0;

    *aIsDone = STL_FALSE;

    /* the common case, a one-byte type and a plain success in the packet at hand, without the general readers */
    STL_IGNORE( cmpBeginReading( aHandle, aCursor, aErrorStack ) );
    // Both bytes must be in the packet and the type must be complete in its first byte, since only
    // then is the second byte the status. Anything else, such as a longer type or a warning, is
    // left to the general readers below.
    if( STL_EXPECT_TRUE( ( aHandle->mIsBroken == STL_FALSE ) && ( aCursor->mEnd - aCursor->mPos >= 2 ) &&
                         ( cmpIsOneByteVarInt( (stlUInt8)aCursor->mPos[0] ) == STL_TRUE ) &&
                         ( aCursor->mPos[1] == CML_RESULT_STATUS_SUCCESS ) ) )
    {
        // Steps over the type and the status. The position is not stored, just as on the general
        // path, so the caller treats both alike.
        aCursor->mPos += 2;
        if( aIsSkipped != NULL )
        {
            *aIsSkipped = STL_FALSE;
        }
        return STL_SUCCESS;
    }

    // This reader takes the cursor from the sentence again, so the look ahead above has consumed
    // nothing.
    STL_TRY( cmpReadResultHeader( aHandle, aCursor, &sType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadErrorResult( aHandle, aIsSkipped, aCursor, aErrorStack ) == STL_SUCCESS );

    if( ( aIsSkipped != NULL ) && ( *aIsSkipped == STL_TRUE ) )
    {
        // No fields follow a skipped result, so the position is stored here and the caller is told
        // to stop.
        STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );
        *aIsDone = STL_TRUE;
    }

    return STL_SUCCESS;

    STL_FINISH;

    // Bytes that were read before the failure count as consumed. The cursor is valid here, as it
    // was taken at the top of the method.
    STL_IGNORE( cmpEndReading( aHandle, aCursor, aErrorStack ) );

    return STL_FAILURE;
}

/*
 * Notices
 */

stlStatus cmpReadNotices( cmlHandle        * aHandle,
                          cmpCursor        * aCursor,
                          stlInt8          * aNoticeCount,
                          cmlSessionNotice * aNotices,
                          cmlLaterNotices  * aLaterNotices,
                          stlBool          * aIsSessionEnded,
                          stlBool          * aIsTransactionEnded,
                          stlErrorStack    * aErrorStack )
{
    stlInt8            sCount  = 0;
    stlInt32           sKind   = 0;
    stlInt8            sForm   = 0;
    stlInt32           sNumber = 0;
    cmlSessionNotice * sNotice;
    stlInt32           i;

    STL_TRY( cmpReadByte( aHandle, aCursor, &sCount, aErrorStack ) == STL_SUCCESS );

    /* the caller's array holds four; of later notices only what they change is kept */
    *aNoticeCount = STL_MIN( sCount, CML_NOTICE_MAX_COUNT );
    // Cleared on each call, so a flag found set afterwards comes from this list and not from an
    // earlier one.
    if( aLaterNotices != NULL )
    {
        stlMemset( aLaterNotices, 0, STL_SIZEOF( *aLaterNotices ) );
    }

    // The loop runs over all the notices sent and not over the number reported, because each one
    // has to be consumed before the result's next field can be read.
    for( i = 0; i < sCount; i++ )
    {
        // NULL stands for a notice that is read but not stored, either because the caller gave no
        // array or because the array is full. The code below tests this pointer instead of the
        // index.
        sNotice = ( ( aNotices != NULL ) && ( i < CML_NOTICE_MAX_COUNT ) ) ? &aNotices[i] : NULL;

        STL_TRY( cmpReadVarInt32( aHandle, aCursor, &sKind, aErrorStack ) == STL_SUCCESS );

        // These two flags are raised for a notice at any place in the list. They are not cleared
        // here, so the caller must set them to false beforehand.
        if( sKind == CML_NOTICE_TRANSACTION_ENDED )
        {
            *aIsTransactionEnded = STL_TRUE;
        }
        else if( sKind == CML_NOTICE_SESSION_ENDED )
        {
            *aIsSessionEnded = STL_TRUE;
        }

        if( sNotice != NULL )
        {
            sNotice->mKind = sKind;
        }

        STL_TRY( cmpReadByte( aHandle, aCursor, &sForm, aErrorStack ) == STL_SUCCESS );

        if( sForm == CML_NOTICE_VALUE_FORM_NUMBER )
        {
            /* 32 bits: GMT offsets reach beyond what 16 bits hold */
            STL_TRY( cmpReadVarInt32( aHandle, aCursor, &sNumber, aErrorStack ) == STL_SUCCESS );
            if( sNotice != NULL )
            {
                sNotice->mValue.mNumber = sNumber;
            }
            else if( ( aLaterNotices != NULL ) && ( i >= CML_NOTICE_MAX_COUNT ) )
            {
                // If a later notice of the same kind follows, it overwrites this value, so the
                // last one stands. Without an array the first CML_NOTICE_MAX_COUNT notices do not
                // land here either, as the index is tested as well.
                if( sKind == CML_NOTICE_TIME_ZONE )
                {
                    aLaterNotices->mHasTimeZone = STL_TRUE;
                    aLaterNotices->mTimeZone = sNumber;
                }
                else if( sKind == CML_NOTICE_CHARACTER_SET )
                {
                    aLaterNotices->mHasCharacterSet = STL_TRUE;
                    aLaterNotices->mCharacterSet = sNumber;
                }
            }
        }
        else
        {
            // With a NULL buffer the reader stores nothing and steps over the whole text, so an
            // unwanted notice still leaves the cursor at the next one.
            STL_TRY( cmpReadBytesBounded( aHandle,
                                          aCursor,
                                          ( sNotice != NULL ) ? sNotice->mValue.mText : NULL,
                                          CML_NOTICE_TEXT_SIZE,
                                          STL_FALSE,
                                          NULL,
                                          NULL,
                                          aErrorStack ) == STL_SUCCESS );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Values
 */

/* Image sizes of the fixed-width types, by type id; 0 for varying lengths. */
static const stlInt64 gCmpFixedImageSize[DTL_TYPE_MAX] =
{
    DTL_BOOLEAN_SIZE,                  /* BOOLEAN */
    DTL_NATIVE_SMALLINT_SIZE,          /* NATIVE_SMALLINT */
    DTL_NATIVE_INTEGER_SIZE,           /* NATIVE_INTEGER */
    DTL_NATIVE_BIGINT_SIZE,            /* NATIVE_BIGINT */
    DTL_NATIVE_REAL_SIZE,              /* NATIVE_REAL */
    DTL_NATIVE_DOUBLE_SIZE,            /* NATIVE_DOUBLE */
    0,                                 /* FLOAT */
    0,                                 /* NUMBER */
    0,                                 /* DECIMAL */
    0,                                 /* CHAR */
    0,                                 /* VARCHAR */
    0,                                 /* LONGVARCHAR */
    0,                                 /* CLOB */
    0,                                 /* BINARY */
    0,                                 /* VARBINARY */
    0,                                 /* LONGVARBINARY */
    0,                                 /* BLOB */
    DTL_DATE_SIZE,                     /* DATE */
    DTL_TIME_SIZE,                     /* TIME */
    DTL_TIMESTAMP_SIZE,                /* TIMESTAMP */
    DTL_TIMETZ_SIZE,                   /* TIME WITH TIME ZONE */
    DTL_TIMESTAMPTZ_SIZE,              /* TIMESTAMP WITH TIME ZONE */
    DTL_INTERVAL_YEAR_TO_MONTH_SIZE,   /* INTERVAL YEAR TO MONTH */
    DTL_INTERVAL_DAY_TO_SECOND_SIZE,   /* INTERVAL DAY TO SECOND */
    DTL_ROWID_SIZE                     /* ROWID */
};

// The table is indexed by type id and ends with ROWID. If a type is added behind it, this stops
// the build until the table has been looked at; a type put in between needs its entry at the same
// place.
static_assert( DTL_TYPE_ROWID == DTL_TYPE_MAX - 1 );
// Keeps these fixed-width images within the cursor's scratch area. A type wider than the ones
// tested here would need a test of its own.
static_assert( DTL_INTERVAL_DAY_TO_SECOND_SIZE <= CMP_CURSOR_SCRATCH_SIZE );
static_assert( DTL_ROWID_SIZE <= CMP_CURSOR_SCRATCH_SIZE );

// Returns 0 both for a type of varying length and for an id outside the table, so a caller that
// must tell them apart has to check the type first.
stlInt64 cmpFixedImageSize( dtlDataType aType )
{
    return ( aType < DTL_TYPE_MAX ) ? gCmpFixedImageSize[aType] : 0;
}

// The types whose column buffer may still grow while a value is read; cmpReadValueImage and
// cmpMaxImageSize both decide by this test.
stlBool cmpIsLongVaryingType( dtlDataType aType )
{
    return ( ( aType == DTL_TYPE_LONGVARCHAR ) || ( aType == DTL_TYPE_LONGVARBINARY ) ) ? STL_TRUE : STL_FALSE;
}

// Guards a loop over aEntries entries of at least aEntrySize bytes each. In a last packet with 100
// bytes left and 2 bytes per entry, up to 50 entries pass and 51 are an error. aEntrySize must not
// be 0, as it is the divisor; dividing also avoids the overflow a product could run into.
stlStatus cmpCheckEntriesLeft( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlInt64        aEntries,
                               stlInt64        aEntrySize,
                               stlErrorStack * aErrorStack )
{
    /* before the last packet the rest of the message is unknown; past it a reader would wait for ever */
    if( STL_EXPECT_TRUE( ( aHandle->mSentence->mEndOfMessage == 0 ) ||
                         ( aEntries <= ( aCursor->mEnd - aCursor->mPos ) / aEntrySize ) ) )
    {
        return STL_SUCCESS;
    }
    return cmpProtocolError( aHandle, "a count of more entries than its message holds", aErrorStack );
}

// Reads a count that the caller will use for a loop or an array. It must lie between 0 and aMax,
// and *aCount is set only when every check has passed.
stlStatus cmpReadCount( cmlHandle     * aHandle,
                        cmpCursor     * aCursor,
                        stlInt32        aMax,
                        stlInt64        aEntrySize,
                        stlInt32      * aCount,
                        stlErrorStack * aErrorStack )
{
    stlInt32 sCount = 0;

    STL_TRY( cmpReadVarInt32( aHandle, aCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( ( sCount >= 0 ) && ( sCount <= aMax ), RAMP_ERR_COUNT );
    // An entry size of 0 or less means that the caller has no minimum size to offer. The check is
    // then left out, which also keeps 0 away from the division.
    if( aEntrySize > 0 )
    {
        STL_TRY( cmpCheckEntriesLeft( aHandle, aCursor, sCount, aEntrySize, aErrorStack ) == STL_SUCCESS );
    }

    *aCount = sCount;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_COUNT )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a count out of range", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Takes the id as a 64-bit number, so that a negative or oversized one is caught before it is
// turned into a dtlDataType and used as a table index.
stlStatus cmpCheckDataType( cmlHandle * aHandle, stlInt64 aDataType, stlErrorStack * aErrorStack )
{
    if( STL_EXPECT_TRUE( ( aDataType >= 0 ) && ( aDataType < DTL_TYPE_MAX ) ) )
    {
        return STL_SUCCESS;
    }
    return cmpProtocolError( aHandle, "a data type outside the catalogue", aErrorStack );
}

stlStatus cmpCheckTypeAttributes( cmlHandle     * aHandle,
                                  stlInt64        aLengthUnit,
                                  stlInt64        aIntervalIndicator,
                                  stlErrorStack * aErrorStack )
{
    // Both attributes are tested against their enumerations from 0 to below the maximum, and
    // either one out of range marks the link broken through the shared error branch.
    STL_TRY_THROW( ( aLengthUnit >= 0 ) && ( aLengthUnit < DTL_STRING_LENGTH_UNIT_MAX ), RAMP_ERR_ATTRIBUTE );
    STL_TRY_THROW( ( aIntervalIndicator >= 0 ) && ( aIntervalIndicator < DTL_INTERVAL_INDICATOR_MAX ),
                   RAMP_ERR_ATTRIBUTE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ATTRIBUTE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a length unit or interval indicator out of range", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// The upper bound for a value's length, which limits how far cmpReadValueImage lets a buffer grow.
// An unknown type gives 0, so no content is allowed for it.
stlInt64 cmpMaxImageSize( dtlDataType aType )
{
    if( aType >= DTL_TYPE_MAX )
    {
        return 0;
    }
    /* a long varying value is as long as its precision allows, not as its buffer type could hold */
    return ( cmpIsLongVaryingType( aType ) == STL_TRUE ) ? DTL_LONGVARYING_MAX_PRECISION
                                                         : dtlDataTypeMaxBufferSize[aType];
}

// Has the caller's function enlarge a value's buffer to at least aSize bytes, with the first
// aKeepLength bytes preserved. A failure marks the link broken, because the content still waiting
// in the stream will not be read.
stlStatus cmpGrowValueBuffer( cmlHandle                 * aHandle,
                              dtlDataValue              * aValue,
                              stlInt64                    aSize,
                              stlInt64                    aKeepLength,
                              cmlReallocLongVaryingFunc   aReallocFunc,
                              void                      * aCallbackContext,
                              stlErrorStack             * aErrorStack )
{
    // Without a function to call, the buffer cannot grow and the value is refused as too long.
    STL_TRY_THROW( aReallocFunc != NULL, RAMP_ERR_BUFFER );

    // The callback learns the wanted size from mLength, so it is set before the call. For that
    // time it is a request and not the length of valid data; the readers set the true length
    // afterwards.
    aValue->mLength = aSize;
    STL_TRY_THROW( aReallocFunc( aHandle, aValue, aKeepLength, aCallbackContext, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_UNREAD );
    // The success of the callback is not enough: the buffer must be there and large enough, as the
    // callers copy into it without another test.
    STL_TRY_THROW( ( aValue->mValue != NULL ) && ( aValue->mBufferSize >= aSize ), RAMP_ERR_BUFFER );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_BUFFER )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_STRING_LENGTH,
                      "a value longer than its buffer",
                      aErrorStack );
    }

    // Deliberately empty: this branch adds no error of its own and leaves the reason to the
    // callback, but still passes through the statement below that marks the link broken.
    STL_CATCH( RAMP_ERR_UNREAD )
    {
    }

    STL_FINISH;

    /* the value stays unread: the rest of the message cannot be framed */
    aHandle->mIsBroken = STL_TRUE;

    return STL_FAILURE;
}

/*
 * A value that outgrows its buffer and runs on past the packet at hand: the
 * buffer grows with the bytes as they arrive, never to more than twice what
 * has come, so a length the server does not send costs nothing.
 */
static stlStatus cmpReadGrowingValue( cmlHandle                 * aHandle,
                                      cmpCursor                 * aCursor,
                                      dtlDataValue              * aValue,
                                      stlInt64                    aLength,
                                      cmlReallocLongVaryingFunc   aReallocFunc,
                                      void                      * aCallbackContext,
                                      stlErrorStack             * aErrorStack )
{
    // Counts the bytes already in the buffer. It is both the offset for the next copy and the part
    // that has to survive when the buffer is enlarged.
    stlInt64 sDone = 0;
    stlInt64 sPiece;
    stlInt64 sWanted;

    while( sDone < aLength )
    {
        if( aCursor->mPos == aCursor->mEnd )
        {
            STL_TRY( cmpRecvNext( aHandle, aCursor, aErrorStack ) == STL_SUCCESS );
        }

        sPiece = STL_MIN( aLength - sDone, (stlInt64)( aCursor->mEnd - aCursor->mPos ) );

        if( sDone + sPiece > aValue->mBufferSize )
        {
            // Doubling keeps the number of reallocations small, and the declared length caps it.
            // With a buffer of 100, 80 bytes done and a piece of 60, 140 are needed and 200 are
            // asked for; if the value has only 150 bytes, 150 are.
            sWanted = STL_MIN( aLength, STL_MAX( sDone + sPiece, 2 * (stlInt64)aValue->mBufferSize ) );
            STL_TRY( cmpGrowValueBuffer( aHandle, aValue, sWanted, sDone, aReallocFunc, aCallbackContext,
                                         aErrorStack ) == STL_SUCCESS );
        }

        // The address is taken from the value on each round, since growing the buffer may have
        // moved it.
        memcpy( (stlChar *)aValue->mValue + sDone, aCursor->mPos, sPiece );
        aCursor->mPos += sPiece;
        sDone         += sPiece;
    }

    // While the buffer grew, mLength held the requested sizes; only now does it become the length
    // of the value.
    aValue->mLength = aLength;

    return STL_SUCCESS;

    STL_FINISH;

    /* whatever came is the link's last word: the message cannot be framed any more */
    aHandle->mIsBroken = STL_TRUE;
    // The part that arrived stays visible, limited to what the buffer holds, so mLength does not
    // keep the last requested size.
    aValue->mLength = STL_MIN( sDone, (stlInt64)aValue->mBufferSize );

    return STL_FAILURE;
}

/* The value after its length prefix; inlined into both readers, as it runs once per fetched value. */
__attribute__( ( always_inline ) ) static inline stlStatus cmpReadValueImage(
    cmlHandle                 * aHandle,
    cmpCursor                 * aCursor,
    dtlDataValue              * aValue,
    stlInt64                    aLength,
    stlBool                     aIsColumnBuffer,
    cmlReallocLongVaryingFunc   aReallocFunc,
    void                      * aCallbackContext,
    stlErrorStack             * aErrorStack )
{
    stlInt64 sLength    = aLength;
    // Kept for the failure path, as mLength is overwritten before the bytes are in the buffer.
    stlInt64 sOldLength = aValue->mLength;
    stlInt64 sFixed;

    // Must come before the table is read, since the type is the index.
    STL_TRY_THROW( aValue->mType < DTL_TYPE_MAX, RAMP_ERR_TYPE );
    sFixed = gCmpFixedImageSize[aValue->mType];

    /* a fixed-width image is whole or NULL: anything else cannot be turned around */
    STL_TRY_THROW( ( sFixed == 0 ) || ( sLength == 0 ) || ( sLength == sFixed ), RAMP_ERR_IMAGE );

    // Three ways from here: a value that fits is read directly, one that is too long but wholly in
    // the packet gets a single enlargement, and one that also runs past the packet grows step by
    // step. Values that may not grow are refused before any buffer is touched.
    if( STL_EXPECT_FALSE( sLength > aValue->mBufferSize ) )
    {
        /* a column's buffer holds the longest value its type allows: only a long varying value may grow */
        STL_TRY_THROW( ( aIsColumnBuffer == STL_FALSE ) || ( cmpIsLongVaryingType( aValue->mType ) == STL_TRUE ),
                       RAMP_ERR_OVERLONG );
        /* no value of the type is longer; the buffer never grows past it */
        STL_TRY_THROW( sLength <= cmpMaxImageSize( aValue->mType ), RAMP_ERR_RANGE );

        if( STL_EXPECT_FALSE( aCursor->mEnd - aCursor->mPos < sLength ) )
        {
            STL_TRY( cmpReadGrowingValue( aHandle, aCursor, aValue, sLength, aReallocFunc, aCallbackContext,
                                          aErrorStack ) == STL_SUCCESS );
            // The growing reader has already copied the content and set the length, so the copy
            // below must be passed over. Only the byte order is left to do.
            STL_THROW( RAMP_ORDER );
        }

        /* the whole value is here: one buffer of its length */
        STL_TRY( cmpGrowValueBuffer( aHandle, aValue, sLength, 0, aReallocFunc, aCallbackContext, aErrorStack )
                 == STL_SUCCESS );
    }

    // A length of 0 is NULL: it sets mLength to 0 and nothing is copied.
    aValue->mLength = sLength;

    if( STL_EXPECT_TRUE( ( sLength > 0 ) && ( aCursor->mEnd - aCursor->mPos >= sLength ) ) )
    {
        /* the fixed widths of the common number and date types as straight copies */
        switch( sLength )
        {
            // With a constant size the compiler can replace memcpy by a plain load and store, so
            // these cases must keep their literal 8 and 4.
            case 8:
                memcpy( aValue->mValue, aCursor->mPos, 8 );
                break;
            case 4:
                memcpy( aValue->mValue, aCursor->mPos, 4 );
                break;
            default:
                memcpy( aValue->mValue, aCursor->mPos, sLength );
                break;
        }
        aCursor->mPos += sLength;
    }
    else
    {
        // Taken for a NULL value, which reads nothing, and for a value that fits its buffer but is
        // split between packets.
        STL_TRY( cmpReadNBytes( aHandle, aCursor, aValue->mValue, sLength, aErrorStack ) == STL_SUCCESS );
    }

    STL_RAMP( RAMP_ORDER );

    // The bytes are turned around in place and only after the whole image has arrived, as a part
    // of a number cannot be reversed. A NULL value has no bytes to turn.
    if( ( sLength > 0 ) && ( cmpIsNativeOrder( aHandle ) == STL_FALSE ) )
    {
        STL_TRY( dtlReverseByteOrderValue( aValue->mType, aValue->mValue, STL_FALSE, aErrorStack )
                 == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TYPE )
    {
        // The fault lies in the caller's value record and not in what the server sent, hence a
        // different error code. The link must still be given up, so the flag is set by hand.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "a value record without a data type",
                      aErrorStack );
        /* the value stays unread: the rest of the message cannot be framed */
        aHandle->mIsBroken = STL_TRUE;
    }

    STL_CATCH( RAMP_ERR_IMAGE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a value whose length does not fit its data type", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_OVERLONG )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a value longer than its column", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_RANGE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a value longer than its data type allows", aErrorStack ) );
    }

    STL_FINISH;

    /* a value left unread must not claim more bytes than its buffer holds */
    if( aValue->mLength > aValue->mBufferSize )
    {
        // If growing from a buffer of 10 to 50 was refused, mLength still says 50. The old length
        // is put back when it fits the buffer, and otherwise 0 is used.
        aValue->mLength = ( sOldLength <= aValue->mBufferSize ) ? sOldLength : 0;
    }

    return STL_FAILURE;
}

// Reads the length prefix and then the value. If the prefix itself cannot be read, the value
// record is left untouched.
stlStatus cmpReadValue( cmlHandle                 * aHandle,
                        cmpCursor                 * aCursor,
                        dtlDataValue              * aValue,
                        stlBool                     aIsColumnBuffer,
                        cmlReallocLongVaryingFunc   aReallocFunc,
                        void                      * aCallbackContext,
                        stlErrorStack             * aErrorStack )
{
    stlInt64 sLength = 0;

    STL_TRY( cmpReadBytesLength( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );

    return cmpReadValueImage( aHandle, aCursor, aValue, sLength, aIsColumnBuffer, aReallocFunc, aCallbackContext,
                              aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

// For a caller that has already read the prefix. The cursor must stand on the first byte of the
// content, and aLength must be zero or more, because the test for negative lengths belongs to the
// prefix reader.
stlStatus cmpReadValueContent( cmlHandle                 * aHandle,
                               cmpCursor                 * aCursor,
                               dtlDataValue              * aValue,
                               stlInt64                    aLength,
                               stlBool                     aIsColumnBuffer,
                               cmlReallocLongVaryingFunc   aReallocFunc,
                               void                      * aCallbackContext,
                               stlErrorStack             * aErrorStack )
{
    return cmpReadValueImage( aHandle, aCursor, aValue, aLength, aIsColumnBuffer, aReallocFunc, aCallbackContext,
                              aErrorStack );
}

/*
 * Short commands and results
 */

stlStatus cmpReadEmptyResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    // sIsDone needs no test here: there are no fields to read in either case, and storing the
    // position a second time for a skipped command changes nothing.
    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes a command that consists of its header and at most a statement id. It only adds the bytes
// to the sentence's packet; sending is left to the caller unless a lack of room forces a packet
// out.
stlStatus cmpWriteShortCommand( cmlHandle     * aHandle,
                                stlInt16        aType,
                                stlInt8         aControl,
                                stlBool         aHasStatementId,
                                stlInt64        aStatementId,
                                stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, aType, aControl, aErrorStack ) == STL_SUCCESS );
    if( aHasStatementId == STL_TRUE )
    {
        STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    }

    // Stored only when the command is complete. After a failed write this method does not hand the
    // cursor's position back to the sentence.
    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads a result whose only field is a statement id. For a skipped command it returns success and
// leaves *aStatementId as it was, so a caller that passes aIsSkipped must look at it before using
// the id.
stlStatus cmpReadStatementIdResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone      = STL_FALSE;
    stlInt64  sStatementId = 0;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // A skipped result has no id, and cmpBeginResult has already stored the position, so both the
    // read and the store below are passed over.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    // Read into a local variable first, so the caller's id changes only when the whole field was
    // valid.
    STL_TRY( cmpReadStatementId( aHandle, &sCursor, &sStatementId, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    *aStatementId = sStatementId;

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
