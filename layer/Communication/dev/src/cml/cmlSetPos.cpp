/*
 * cmlSetPos.cpp: the SetPos command that positions an open cursor on a
 * row, and its result.
 */
#include <cmpProtocol.h>

// Sends a row number and an operation code for a statement's cursor, then reads back a statement
// id. Neither the row number nor the operation is checked before it is sent.
stlStatus cmlWriteSetPosCommand( cmlHandle     * aHandle,
                                 stlInt8         aControl,
                                 stlInt64        aStatementId,
                                 stlInt64        aRowNumber,
                                 stlInt16        aOperation,
                                 stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_SETPOS, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    // Row number first, then operation: both are var-ints, so swapping them would still give a
    // well-formed command with the wrong meaning.
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aRowNumber, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aOperation, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadSetPosResult( cmlHandle     * aHandle,
                               stlBool       * aIsSkipped,
                               stlInt64      * aStatementId,
                               stlErrorStack * aErrorStack )
{
    // The result holds the same single field as those of SetCursorName and SetStmtAttr, hence the
    // shared reader.
    return cmpReadStatementIdResult( aHandle, aIsSkipped, aStatementId, aErrorStack );
}
