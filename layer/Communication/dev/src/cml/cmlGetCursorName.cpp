/*
 * cmlGetCursorName.cpp: the GetCursorName command and its result.
 */
#include <cmpProtocol.h>

// Asks for a statement's cursor name with a command whose only field is the statement id, and
// reads the reply into a buffer the caller supplies. The reply holds a statement id followed by
// the name, and they must be read in that order.
stlStatus cmlWriteGetCursorNameCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_GETCURSORNAME, aControl, STL_TRUE, aStatementId, aErrorStack );
}

stlStatus cmlReadGetCursorNameResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt64      * aStatementId,
                                      stlChar       * aNameBuffer,
                                      stlInt32        aNameBufferSize,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // When there is nothing more to read this counts as success, though neither the id nor the
    // name is filled in, so a caller should check the skipped flag before using them.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    /* a name longer than the buffer is cut; the NUL always fits */
    STL_TRY( cmpReadBytesBounded( aHandle,
                                  &sCursor,
                                  aNameBuffer,
                                  aNameBufferSize,
                                  STL_TRUE,
                                  NULL,
                                  NULL,
                                  aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    // A full read falls through to here, and the early exit above jumps here past the closing of
    // the reading.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
