/*
 * cmlExecDirect.cpp: the ExecDirect command, which prepares and runs a
 * statement text at once, and its result with the session notices.
 */
#include <cmpProtocol.h>

// Sends a statement text to be prepared and run in one round trip, and reads back what running it
// produced. The command holds the statement id, a flag about parameter types and the text itself.
// The result combines the statement's id and type, the row count, the properties of its result set
// and the session notices. The notices come last and may also report that the session or
// transaction has ended.
stlStatus cmlWriteExecDirectCommand( cmlHandle     * aHandle,
                                     stlInt8         aControl,
                                     stlInt64        aStatementId,
                                     stlInt8         aHasParameterTypes,
                                     const stlChar * aSqlText,
                                     stlInt64        aSqlTextLength,
                                     stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_EXECDIRECT,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aHasParameterTypes, aErrorStack ) == STL_SUCCESS );
    // The text is sent with an explicit length, so aSqlText need not be terminated, but
    // aSqlTextLength must not exceed the bytes it really has.
    STL_TRY( cmpWriteBytes( aHandle, &sCursor, aSqlText, aSqlTextLength, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Fields go directly into the caller's variables, so a failure part way leaves the earlier ones
// filled and the later ones as they were.
stlStatus cmlReadExecDirectResult( cmlHandle        * aHandle,
                                   stlBool          * aIsSkipped,
                                   stlInt64         * aStatementId,
                                   stlInt32         * aStatementType,
                                   stlInt64         * aAffectedRowCount,
                                   stlInt8          * aIsDescriptionChanged,
                                   stlInt8          * aHasResultSet,
                                   stlInt8          * aIsWithoutHold,
                                   stlInt8          * aIsUpdatable,
                                   stlInt8          * aSensitivity,
                                   stlInt8          * aIsTransactionStarted,
                                   stlInt8          * aNoticeCount,
                                   cmlSessionNotice * aNotices,
                                   cmlLaterNotices  * aLaterNotices,
                                   stlBool          * aIsSessionEnded,
                                   stlBool          * aIsTransactionEnded,
                                   stlErrorStack    * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // When the result is already done this leaves before the two ended flags are cleared, so on
    // that path they keep whatever the caller put in them.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    *aIsSessionEnded     = STL_FALSE;
    *aIsTransactionEnded = STL_FALSE;

    // The two ended flags were cleared before this first field is read, so they are defined even
    // if one of the reads below fails before the notices are reached.
    STL_TRY( cmpReadStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt32( aHandle, &sCursor, aStatementType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aAffectedRowCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsDescriptionChanged, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aHasResultSet, aErrorStack ) == STL_SUCCESS );
    // These one-byte properties follow one another with the same type, so an exchange of two lines
    // would compile and silently swap their values.
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsWithoutHold, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsUpdatable, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aSensitivity, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsTransactionStarted, aErrorStack ) == STL_SUCCESS );
    // Must be the last read, as the notices follow the fixed fields. Only this call can raise the
    // two ended flags.
    STL_TRY( cmpReadNotices( aHandle,
                             &sCursor,
                             aNoticeCount,
                             aNotices,
                             aLaterNotices,
                             aIsSessionEnded,
                             aIsTransactionEnded,
                             aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    // Shared by the full read and the early jump, so STL_SUCCESS alone does not say that the
    // fields were filled.
    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
