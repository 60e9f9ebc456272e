/*
 * cmlStartup.cpp: the Startup command of a privileged login that starts
 * the database.
 */
#include <cmpProtocol.h>

stlStatus cmlWriteStartupCommand( cmlHandle * aHandle, stlInt8 aControl, stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_STARTUP, aControl, STL_FALSE, 0, aErrorStack );
}

stlStatus cmlReadStartupResult( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, NULL, aErrorStack );
}
