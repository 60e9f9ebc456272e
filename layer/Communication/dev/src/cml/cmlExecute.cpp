/*
 * cmlExecute.cpp: the Execute command that runs a prepared statement, and
 * its result with the session notices.
 */
#include <cmpProtocol.h>

// Runs a prepared statement and reads its outcome, with a fast path for many rows at once. The
// command is a header, a statement id and a first-execution flag. The ordinary reader takes one
// result field by field, ending with the notices. The fast path, cmlReadPlainRowResults, consumes
// leading rows with wholly ordinary results directly from the packet and stops at the first other
// row, from which the ordinary readers carry on.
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

// The result holds no statement id or type, unlike that of ExecDirect; otherwise outputs are
// filled directly and may be partly set after a failure.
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
    // An already finished result returns STL_SUCCESS with the ended flags and counts untouched.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    *aIsSessionEnded     = STL_FALSE;
    *aIsTransactionEnded = STL_FALSE;

    STL_TRY( cmpReadVarInt64( aHandle, &sCursor, aAffectedRowCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsDescriptionChanged, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aHasResultSet, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpReadByte( aHandle, &sCursor, aIsTransactionStarted, aErrorStack ) == STL_SUCCESS );
    // Comes after the ended flags are cleared, so STL_TRUE in either one stems from this result.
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

/*
 * The row results of a non-atomic parameter array in their plainest form,
 * each row's BindData result ([type][success]) and Execute result
 * ([type][success][count][0][0][0][no notices], one-byte forms, a count
 * of 0 or more) taken straight from the packet at hand.  The first row
 * whose results are anything else, or not whole in the packet, is left
 * where it is for cmlReadBindDataResult and cmlReadExecuteResult.
 */
void cmlReadPlainRowResults( cmlHandle * aHandle,
                             stlInt64    aMaxRows,
                             stlInt64  * aRowsRead,
                             stlInt64  * aAffectedRowCount )
{
    cmpCursor       sCursor;
    const stlChar * sPos;
    stlInt64        sRows = 0;
    stlInt64        sAffected = 0;

    // No error stack is passed, since this function reports no errors: it just reads fewer rows,
    // possibly none.
    STL_IGNORE( cmpBeginReading( aHandle, &sCursor, NULL ) );

    // The size test keeps the fixed offsets 0 to 8 below inside the packet, so the constant must
    // cover at least those nine bytes.
    while( ( aHandle->mIsBroken == STL_FALSE ) && ( sRows < aMaxRows ) &&
           ( sCursor.mEnd - sCursor.mPos >= CML_PLAIN_ROW_RESULTS_SIZE ) )
    {
        sPos = sCursor.mPos;
        // Offsets 0 and 1 are the BindData result, 2 to 8 the Execute result. The fixed offsets
        // hold only while each field takes one byte, hence the tests on both type bytes. A count
        // byte with its top bit set is refused, which leaves 0 to 127.
        if( ( cmpIsOneByteVarInt( (stlUInt8)sPos[0] ) == STL_FALSE ) || ( sPos[1] != CML_RESULT_STATUS_SUCCESS ) ||
            ( cmpIsOneByteVarInt( (stlUInt8)sPos[2] ) == STL_FALSE ) || ( sPos[3] != CML_RESULT_STATUS_SUCCESS ) ||
            ( (stlInt8)sPos[4] < 0 ) ||
            ( sPos[5] != 0 ) || ( sPos[6] != 0 ) || ( sPos[7] != 0 ) || ( sPos[8] != 0 ) )
        {
            break;
        }
        // With row counts 1, 0 and 2, three rows are read and sAffected ends at 3.
        sAffected += sPos[4];
        // The cursor moves only after a row has passed every test, so a refused row is still
        // unread from its first byte when cmpEndReading gets the cursor.
        sCursor.mPos += CML_PLAIN_ROW_RESULTS_SIZE;
        sRows++;
    }

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, NULL ) );

    *aRowsRead = sRows;
    *aAffectedRowCount = sAffected;
}
