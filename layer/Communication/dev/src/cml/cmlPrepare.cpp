/*
 * cmlPrepare.cpp: the Prepare command and its result (the statement id
 * and what kind of cursor the statement would open).
 */
#include <cmpProtocol.h>

// Sends SQL text to be prepared under a statement id and decodes what the server found out about
// it. The command is header, id and text. The result is a fixed run of fields that are copied to
// the caller's variables in the order they arrive, with no check here of what they mean.
stlStatus cmlWritePrepareCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  stlInt64        aStatementId,
                                  const stlChar * aSqlText,
                                  stlInt64        aSqlTextLength,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_PREPARE, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    // The text is sent by its length and not by a terminator: "SELECT 1" with a length of 8 sends
    // those eight bytes.
    STL_TRY( cmpWriteBytes( aHandle, &sCursor, aSqlText, aSqlTextLength, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadPrepareResult( cmlHandle     * aHandle,
                                stlBool       * aIsSkipped,
                                stlInt64      * aStatementId,
                                stlInt32      * aStatementType,
                                stlInt8       * aIsTransactionStarted,
                                stlInt8       * aHasResultSet,
                                stlInt8       * aIsWithoutHold,
                                stlInt8       * aIsUpdatable,
                                stlInt8       * aSensitivity,
                                stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // A done result has no fields, so none of the seven values is set even though the call
    // succeeds.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aStatementType, aErrorStack ) == STL_SUCCESS );
    // The next five values are single bytes of the same type, so reads put in the wrong order
    // would still compile and succeed, but fill the wrong variables. A read that fails part way
    // leaves the earlier outputs already written.
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsTransactionStarted, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aHasResultSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsWithoutHold, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsUpdatable, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aSensitivity, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
