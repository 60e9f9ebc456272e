/*
 * cmlSetCursorName.cpp: the SetCursorName command and its result.
 */
#include <cmpProtocol.h>

// Gives a statement's cursor a name and reads back a statement id. The command is the usual
// sequence of header, id and payload between cmpBeginWriting and cmpEndWriting, and the result is
// left to the reader shared by the commands that answer with an id.
stlStatus cmlWriteSetCursorNameCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        const stlChar * aCursorName,
                                        stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_SETCURSORNAME,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    // No length is passed for the name, unlike the SQL text of the Prepare command, so aCursorName
    // has to be a terminated string.
    STL_TRY( cmpWriteText( aHandle, &sCursor, aCursorName, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadSetCursorNameResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt64      * aStatementId,
                                      stlErrorStack * aErrorStack )
{
    return cmpReadStatementIdResult( aHandle, aIsSkipped, aStatementId, aErrorStack );
}
