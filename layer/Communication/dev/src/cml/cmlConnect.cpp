/*
 * cmlConnect.cpp: the Connect command, which logs the user in after the
 * handshake, and its result.
 */
#include <cmpProtocol.h>

// Logs a user in by sending the credentials and client settings as one command, then reads the
// session's identity and character sets from the answer. Both sides walk a cursor through the
// fields in a fixed order, and nothing in the code labels a field, so the order of the calls is
// itself the format. The reader collects everything in locals first and hands it to the caller
// only when the whole result has been read.
stlStatus cmlWriteConnectCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  const stlChar * aUserName,
                                  const stlChar * aPasswordDigest,
                                  const stlChar * aNewPassword,
                                  const stlChar * aCurrentPassword,
                                  const stlChar * aProgramName,
                                  stlInt32        aProcessId,
                                  stlInt16        aCharacterSet,
                                  stlInt32        aTimezone,
                                  stlInt8         aConstant,
                                  stlInt8         aFailoverType,
                                  stlInt8         aFailoverReconnect,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_CONNECT, aControl, aErrorStack ) == STL_SUCCESS );
    // The texts are passed without a length, so each one must be a string whose end cmpWriteText
    // can find by itself.
    STL_TRY( cmpWriteText( aHandle, &sCursor, aUserName, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteText( aHandle, &sCursor, aPasswordDigest, aErrorStack ) == STL_SUCCESS );
    /* both empty unless the login changes the password */
    STL_TRY( cmpWriteText( aHandle, &sCursor, aNewPassword, aErrorStack ) == STL_SUCCESS );
    // The new password goes before the current one; swapping the two calls would exchange their
    // meaning without any error here.
    STL_TRY( cmpWriteText( aHandle, &sCursor, aCurrentPassword, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteText( aHandle, &sCursor, aProgramName, aErrorStack ) == STL_SUCCESS );
    // The process id, character set and timezone use the fixed-width writers, unlike the
    // variable-length integers of other commands, so the reading side must take exactly the same
    // widths.
    STL_TRY( cmpWriteInt32( aHandle, &sCursor, aProcessId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt16( aHandle, &sCursor, aCharacterSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteInt32( aHandle, &sCursor, aTimezone, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aConstant, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aFailoverType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aFailoverReconnect, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// On STL_FAILURE none of the five outputs has been touched, because they are assigned after the
// last read.
stlStatus cmlReadConnectResult( cmlHandle     * aHandle,
                                stlInt32      * aSessionId,
                                stlInt64      * aSessionValue,
                                stlInt32      * aDbCharacterSet,
                                stlInt32      * aSecondCharacterSet,
                                stlInt32      * aSessionValue2,
                                stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone        = STL_FALSE;
    stlInt32  sSessionId     = 0;
    stlInt64  sSessionValue  = 0;
    stlInt16  sDbCharset     = 0;
    stlInt16  sSecondCharset = 0;
    stlInt32  sSessionValue2 = 0;

    // NULL is passed for the skipped flag, as this function has no such output to offer its
    // caller.
    STL_TRY( cmpBeginResult( aHandle, &sCursor, NULL, &sIsDone, aErrorStack ) == STL_SUCCESS );

    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, &sSessionId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, &sSessionValue, aErrorStack ) == STL_SUCCESS );
    // Both character sets are read as 16-bit values and widened to the caller's 32-bit outputs on
    // assignment, which keeps the sign: -1 stays -1.
    STL_TRY( cmpReadInt16( aHandle, &sCursor, &sDbCharset, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadInt16( aHandle, &sCursor, &sSecondCharset, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadInt32( aHandle, &sCursor, &sSessionValue2, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    *aSessionId          = sSessionId;
    *aSessionValue       = sSessionValue;
    *aDbCharacterSet     = sDbCharset;
    *aSecondCharacterSet = sSecondCharset;
    *aSessionValue2      = sSessionValue2;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
