/*
 * cmlExecute.cpp: the Execute command that runs a prepared statement, and
 * its result with the session notices.
 */
#include <cmpProtocol.h>

stlStatus cmlWriteExecuteCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  stlInt64        aStatementId,
                                  stlInt8         aIsFirstExecution,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_EXECUTE, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aIsFirstExecution, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadExecuteResult( cmlHandle        * aHandle,
                                stlBool          * aIsSkipped,
                                stlInt64         * aAffectedRowCount,
                                stlInt8          * aIsDescriptionChanged,
                                stlInt8          * aHasResultSet,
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
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    *aIsSessionEnded     = STL_FALSE;
    *aIsTransactionEnded = STL_FALSE;

    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aAffectedRowCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsDescriptionChanged, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aHasResultSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsTransactionStarted, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadNotices( aHandle,
                             &sCursor,
                             aNoticeCount,
                             aNotices,
                             aLaterNotices,
                             aIsSessionEnded,
                             aIsTransactionEnded,
                             aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
