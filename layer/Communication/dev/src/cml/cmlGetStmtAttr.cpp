/*
 * cmlGetStmtAttr.cpp: the GetStmtAttr command that reads a server-side
 * statement attribute, and its result.
 */
#include <cmpProtocol.h>

// Writes the header, statement id, attribute and buffer length in that order. The last two travel
// as varints, so their size on the wire depends on their values. A failed write returns at once
// and skips cmpEndWriting.
stlStatus cmlWriteGetStmtAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aAttribute,
                                      stlInt32        aBufferLength,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_GETSTMTATTR,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aAttribute, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aBufferLength, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads in wire order: statement id, attribute, value kind, the value, then the value length the
// server reports. The kind and the copied length reach the caller only after the last read
// succeeds, whereas the id, the attribute and the value may already be overwritten when a later
// read fails.
stlStatus cmlReadGetStmtAttrResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlInt32      * aAttribute,
                                    stlInt32      * aValueKind,
                                    void          * aValue,
                                    stlInt32        aBufferLength,
                                    stlInt32      * aCopiedLength,
                                    stlInt32      * aValueLength,
                                    stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone  = STL_FALSE;
    stlInt8   sKind    = 0;
    stlInt32  sNumber  = 0;
    stlInt64  sStored  = 0;
    stlInt32  sCopied  = 0;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // When cmpBeginResult reports the result as done, this returns success and leaves all the
    // outputs but aIsSkipped untouched, so the caller must not use them then.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aAttribute, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, &sKind, aErrorStack ) == STL_SUCCESS );

    // Just the integer kind is told apart; every other kind is read as bytes.
    if( sKind == CML_VALUE_KIND_INTEGER )
    {
        // The number is read even when the caller has no room for it, because the value length
        // follows it on the wire. With a 2-byte buffer the cursor still moves on and the copied
        // length stays 0.
        STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sNumber, aErrorStack ) == STL_SUCCESS );
        /* an integer goes only where the caller made room for one */
        if( ( aValue != NULL ) && ( aBufferLength >= STL_SIZEOF( stlInt32 ) ) )
        {
            stlCopy4Bytes( aValue, &sNumber );
            sCopied = STL_SIZEOF( stlInt32 );
        }
    }
    else
    {
        /* no terminator; text beyond the caller's buffer is stepped over */
        STL_TRY( cmpReadBytesBounded( aHandle,
                                      &sCursor,
                                      aValue,
                                      STL_MAX( aBufferLength, 0 ),
                                      STL_FALSE,
                                      &sStored,
                                      NULL,
                                      aErrorStack ) == STL_SUCCESS );
        sCopied = (stlInt32)sStored;
    }

    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aValueLength, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    *aValueKind    = sKind;
    *aCopiedLength = sCopied;

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
