/*
 * cmlNumParams.cpp: the NumParams command and its result, the number of
 * parameters of a statement.
 */
#include <cmpProtocol.h>

// Asks the server how many parameters a statement has and decodes the answer: a command that
// carries only the statement id goes out, and one bounded count comes back.
stlStatus cmlWriteNumParamsCommand( cmlHandle     * aHandle,
                                    stlInt8         aControl,
                                    stlInt64        aStatementId,
                                    stlErrorStack * aErrorStack )
{
    return cmpWriteShortCommand( aHandle, CML_COMMAND_NUMPARAMS, aControl, STL_TRUE, aStatementId, aErrorStack );
}

stlStatus cmlReadNumParamsResult( cmlHandle     * aHandle,
                                  stlBool       * aIsSkipped,
                                  stlInt32      * aParameterCount,
                                  stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // A result that is already done carries no count, so the call succeeds with *aParameterCount
    // left as the caller had it.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    // The 0 stands where the size of an entry goes, because no list follows this count.
    STL_TRY( cmpReadCount( aHandle, &sCursor, CML_MAX_PARAMETER_COUNT, 0, aParameterCount, aErrorStack )
             == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
