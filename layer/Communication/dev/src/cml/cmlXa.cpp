/*
 * cmlXa.cpp: the XA commands (close, the six branch commands, recover)
 * and their results, which carry an XA return code besides diagnostics.
 */
#include <cmpProtocol.h>

/* X/Open bounds of a transaction branch id, checked before data bytes are copied. */
static stlBool cmlIsValidXidLengths( stlInt64 aGtridLength, stlInt64 aBqualLength )
{
    // Zero is accepted for either part, and negative lengths are refused. X/Open sets both limits
    // to 64, so two valid lengths add up to at most 128, which is XIDDATASIZE. Lengths of 65 and 0
    // fail although 65 bytes would fit in the data.
    return ( ( aGtridLength >= 0 ) && ( aGtridLength <= MAXGTRIDSIZE ) &&
             ( aBqualLength >= 0 ) && ( aBqualLength <= MAXBQUALSIZE ) ) ? STL_TRUE : STL_FALSE;
}

// Carries neither a statement id nor a branch id, hence STL_FALSE and the 0 that fills the id's
// place.
stlStatus cmlWriteXaCloseCommand( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_XA_CLOSE, CML_CONTROL_ALONE, STL_FALSE, 0, aErrorStack );
}

// One writer for the branch commands, which share a layout and differ only in aType. aType is not
// checked here, and aXid must not be null, since its lengths are read at once.
stlStatus cmlWriteXaCommand( cmlHandle     * aHandle,
                             stlInt16        aType,
                             const XID     * aXid,
                             stlInt32        aRmId,
                             stlInt64        aFlags,
                             stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    // Checked before cmpBeginWriting, so a bad id is refused before any part of the command is
    // written. It also keeps the copy below within the data array.
    STL_TRY_THROW( cmlIsValidXidLengths( aXid->gtrid_length, aXid->bqual_length ) == STL_TRUE, RAMP_ERR_XID );

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, aType, CML_CONTROL_ALONE, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aXid->formatID, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aXid->gtrid_length, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aXid->bqual_length, aErrorStack ) == STL_SUCCESS );
    // The global id and the branch qualifier lie back to back in data, so one write covers both:
    // lengths 10 and 4 send the first 14 bytes. The rest of the array is not sent, and the two
    // lengths written before let the reader split the bytes again.
    STL_TRY( cmpWriteBytes( aHandle,
                            &sCursor,
                            aXid->data,
                            aXid->gtrid_length + aXid->bqual_length,
                            aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt32( aHandle, &sCursor, aRmId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aFlags, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_XID )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_STRING_LENGTH,
                      "a transaction branch id longer than its data",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Asks for a list of transaction branches, at most aCount by the caller's wish. The count is not
// tied to an array here; cmlReadXaRecoverResult has its own capacity argument, which should be no
// smaller than the count sent.
stlStatus cmlWriteXaRecoverCommand( cmlHandle     * aHandle,
                                    stlInt64        aCount,
                                    stlInt32        aRmId,
                                    stlInt64        aFlags,
                                    stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_XA_RECOVER,
                                    CML_CONTROL_ALONE,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt32( aHandle, &sCursor, aRmId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt64( aHandle, &sCursor, aFlags, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the header and then the XA return code with its diagnostics. The result type is handed to
// the caller, not compared with the command that was sent. STL_SUCCESS means that the result was
// read; how the XA call itself went is in *aXaReturnCode.
stlStatus cmlReadXaResult( cmlHandle     * aHandle,
                           stlInt16      * aResultType,
                           stlInt32      * aXaReturnCode,
                           stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_TRY( cmpReadResultHeader( aHandle, &sCursor, aResultType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadXaErrorResult( aHandle, NULL, &sCursor, aXaReturnCode, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads the return code as cmlReadXaResult does, then a count and that many branch ids into the
// caller's array. Entries are filled one after another, so after a failure some may be new and
// *aXidCount may already be set; both count only on success.
stlStatus cmlReadXaRecoverResult( cmlHandle     * aHandle,
                                  stlInt64      * aXidCount,
                                  XID           * aXids,
                                  stlInt64        aXidCapacity,
                                  stlInt32      * aXaReturnCode,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlInt16  sType        = 0;
    stlInt64  sCount       = 0;
    stlInt64  sFormatId    = 0;
    stlInt64  sGtridLength = 0;
    stlInt64  sBqualLength = 0;
    stlInt64  sDataLength  = 0;
    XID     * sXid;
    stlInt64  i;

    STL_TRY( cmpReadResultHeader( aHandle, &sCursor, &sType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadXaErrorResult( aHandle, NULL, &sCursor, aXaReturnCode, aErrorStack ) == STL_SUCCESS );

    // With a capacity of 10, counts 0 to 10 pass, while 11 or a negative count fails before any
    // entry is touched.
    STL_TRY( cmpReadInt64( aHandle, &sCursor, &sCount, aErrorStack ) == STL_SUCCESS );
    /* never more than the caller's array holds */
    STL_TRY_THROW( ( sCount >= 0 ) && ( sCount <= aXidCapacity ), RAMP_ERR_COUNT );
    *aXidCount = sCount;

    for( i = 0; i < sCount; i++ )
    {
        sXid = &aXids[i];

        STL_TRY( cmpReadInt64( aHandle, &sCursor, &sFormatId, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadInt64( aHandle, &sCursor, &sGtridLength, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpReadInt64( aHandle, &sCursor, &sBqualLength, aErrorStack ) == STL_SUCCESS );
        // The lengths are checked before they are added below, so that the sum cannot overflow and
        // is never negative.
        STL_TRY_THROW( cmlIsValidXidLengths( sGtridLength, sBqualLength ) == STL_TRUE, RAMP_ERR_XID );

        // The length of the data is read apart from the data itself, so that it can be checked
        // before a byte is copied into the fixed array. With lengths 10 and 4, a data length of 14
        // to 128 passes and 13 is refused. A negative one fails too, as the sum is at least zero.
        STL_TRY( cmpReadBytesLength( aHandle, &sCursor, &sDataLength, aErrorStack ) == STL_SUCCESS );
        /* the ids' bytes all come: none of them is left as whatever the array held */
        STL_TRY_THROW( ( sDataLength <= XIDDATASIZE ) && ( sDataLength >= sGtridLength + sBqualLength ),
                       RAMP_ERR_XID );

        sXid->formatID     = sFormatId;
        sXid->gtrid_length = sGtridLength;
        sXid->bqual_length = sBqualLength;
        // Copies all sDataLength bytes, even those past the two ids, so that the next entry starts
        // at the right place. Bytes of the array beyond sDataLength are not written here.
        STL_TRY( cmpReadNBytes( aHandle, &sCursor, sXid->data, sDataLength, aErrorStack ) == STL_SUCCESS );
    }

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_COUNT )
    {
        // The return value can be dropped because this path ends in STL_FAILURE in any case.
        STL_IGNORE( cmpProtocolError( aHandle, "more transaction branches than asked for", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_XID )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "a transaction branch id beyond its bounds", aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}
