/*
 * cmlParameterType.cpp: the ParameterType command and its result, the
 * input/output type of one parameter.
 */
#include <cmpProtocol.h>

// Asks for the input/output type of one parameter, named by statement id and parameter index, and
// reads it back as a 16-bit value. The command is built field by field with a cursor, since the
// short form used for other commands has no place for an index.
stlStatus cmlWriteParameterTypeCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlInt32        aParameterIdx,
                                        stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_PARAMETERTYPE,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    // The index goes out as the caller gave it, with no range check on this side. It must stay
    // behind the statement id, as the fields carry no names.
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aParameterIdx, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadParameterTypeResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt16      * aInputOutputType,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone = STL_FALSE;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    // On this path *aInputOutputType is not written although the call returns success.
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadVarInt16( aHandle, &sCursor, aInputOutputType, aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
