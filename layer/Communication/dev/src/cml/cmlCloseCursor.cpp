/*
 * cmlCloseCursor.cpp: the CloseCursor command and its result.
 */
#include <cmpProtocol.h>

// Closes a cursor with a short command, where STL_TRUE goes with the statement id that follows it,
// and reads a result that has no fields to hand back except the skipped state.
stlStatus cmlWriteCloseCursorCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_CLOSECURSOR, aControl, STL_TRUE, aStatementId, aErrorStack );
}

stlStatus cmlReadCloseCursorResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, aIsSkipped, aErrorStack );
}
