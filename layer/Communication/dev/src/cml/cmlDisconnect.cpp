/*
 * cmlDisconnect.cpp: the Disconnect command that ends the session.
 */
#include <cmpProtocol.h>

// Ends the session with a short command that carries no statement id, so the 0 is a filler, and
// reads an empty result.
stlStatus cmlWriteDisconnectCommand( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_DISCONNECT, CML_CONTROL_ALONE, STL_FALSE, 0, aErrorStack );
}

stlStatus cmlReadDisconnectResult( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, NULL, aErrorStack );
}
