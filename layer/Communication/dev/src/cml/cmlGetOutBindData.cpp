/*
 * cmlGetOutBindData.cpp: the GetOutBindData command that brings back the
 * value of one output parameter, and its result.
 */
#include <cmpProtocol.h>

stlStatus cmlWriteGetOutBindDataCommand( cmlHandle     * aHandle,
                                         stlInt8         aControl,
                                         stlInt64        aStatementId,
                                         stlInt32        aParameterIdx,
                                         stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_GETOUTBINDDATA,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aParameterIdx, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadGetOutBindDataResult( cmlHandle                 * aHandle,
                                       stlBool                   * aIsSkipped,
                                       dtlDataValue              * aValue,
                                       cmlReallocLongVaryingFunc   aReallocFunc,
                                       void                      * aCallbackContext,
                                       stlErrorStack             * aErrorStack )
{
    cmpCursor sCursor;
    stlBool   sIsDone   = STL_FALSE;
    stlInt8   sDataType = 0;

    STL_TRY( cmpBeginResult( aHandle, &sCursor, aIsSkipped, &sIsDone, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sIsDone == STL_FALSE, RAMP_SUCCESS );

    STL_TRY( cmpReadByte( aHandle, &sCursor, &sDataType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpCheckDataType( aHandle, sDataType, aErrorStack ) == STL_SUCCESS );
    aValue->mType = (dtlDataType)sDataType;

    STL_TRY( cmpReadValue( aHandle,
                           &sCursor,
                           aValue,
                           STL_FALSE,
                           aReallocFunc,
                           aCallbackContext,
                           aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
