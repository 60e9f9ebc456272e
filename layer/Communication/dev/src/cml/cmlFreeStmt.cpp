/*
 * cmlFreeStmt.cpp: the FreeStmt command that drops a statement or resets
 * its parameters, and its result.
 */
#include <cmpProtocol.h>

// Writes a statement id and an option number behind the command header, and reads back a reply
// that has no fields of its own. The steps run between opening and closing the write cursor, and a
// failed step skips the close and returns failure.
stlStatus cmlWriteFreeStmtCommand( cmlHandle     * aHandle,
                                   stlInt8         aControl,
                                   stlInt64        aStatementId,
                                   stlInt16        aOption,
                                   stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_FREESTMT, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aOption, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Success carries no data, so the skipped flag and the error stack are all a caller has to look
// at.
stlStatus cmlReadFreeStmtResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, aIsSkipped, aErrorStack );
}
