/*
 * cmlNumResultCols.cpp: the NumResultCols command and its result, the
 * number of result columns of a statement.
 */
#include <cmpProtocol.h>

// Sends a statement id and gets back one number, the statement's result column count, held to
// CML_MAX_COLUMN_COUNT.
stlStatus cmlWriteNumResultColsCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_NUMRESULTCOLS, aControl, STL_TRUE, aStatementId, aErrorStack );
}

// Fills *aColumnCount only if the result has a body. When cmpBeginResult sets sIsDone the call
// succeeds with the count untouched, so STL_SUCCESS alone does not prove that a count came.
stlStatus cmlReadNumResultColsResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt32      * aColumnCount,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadCount( aHandle, &sCursor, CML_MAX_COLUMN_COUNT, 0, aColumnCount, aErrorStack ) == STL_SUCCESS );
    // Reached only once the count was read, since a failed read jumps to STL_FINISH.
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
