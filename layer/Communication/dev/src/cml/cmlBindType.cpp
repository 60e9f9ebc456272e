/*
 * cmlBindType.cpp: the BindType command that tells the server the SQL
 * type and direction of one parameter, and its result.
 */
#include <cmpProtocol.h>

// Sends one parameter's type description to the server field by field, and reads back the
// statement id that answers it. The writer opens a cursor with cmpBeginWriting, appends the header
// and then the fields in wire order, and closes with cmpEndWriting. The first write that fails
// ends the command with STL_FAILURE. The reader leaves all parsing to cmpReadStatementIdResult.
stlStatus cmlWriteBindTypeCommand( cmlHandle     * aHandle,
                                   stlInt8         aControl,
                                   stlInt64        aStatementId,
                                   stlInt32        aParameterIdx,
                                   stlInt8         aInputOutputType,
                                   stlInt8         aDataType,
                                   stlInt64        aArgNum1,
                                   stlInt64        aArgNum2,
                                   stlInt8         aStringLengthUnit,
                                   stlInt8         aIntervalIndicator,
                                   stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_BINDTYPE, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aParameterIdx, aErrorStack ) == STL_SUCCESS );
    // The cast changes only the signedness and keeps the bits, so a value of -1 goes out as the
    // byte 255.
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aInputOutputType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aDataType, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aArgNum1, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aArgNum2, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aStringLengthUnit, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aIntervalIndicator, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    // Reached only through a failed STL_TRY, so cmpEndWriting has not run for this command.
    return STL_FAILURE;
}

// Both output pointers go straight to the helper, which alone decides what they hold on each
// outcome.
stlStatus cmlReadBindTypeResult( cmlHandle     * aHandle,
                                 stlBool       * aIsSkipped,
                                 stlInt64      * aStatementId,
                                 stlErrorStack * aErrorStack )
{
    return cmpReadStatementIdResult( aHandle, aIsSkipped, aStatementId, aErrorStack );
}
