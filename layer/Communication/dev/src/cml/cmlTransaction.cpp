/*
 * cmlTransaction.cpp: the Transaction command (commit, rollback).
 */
#include <cmpProtocol.h>

// Sends a transaction operation code as a var-int and reads a result without fields. No statement
// id is involved, as the operation concerns the session.
stlStatus cmlWriteTransactionCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt16        aOperation,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_TRANSACTION,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    // The code is sent as given; which operations exist is not checked here.
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aOperation, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadTransactionResult( cmlHandle * aHandle, stlErrorStack * aErrorStack )
{
    // NULL because this reader has no skipped flag to hand to its caller.
    return cmpReadEmptyResult( aHandle, NULL, aErrorStack );
}
