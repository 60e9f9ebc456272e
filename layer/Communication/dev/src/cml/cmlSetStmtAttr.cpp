/*
 * cmlSetStmtAttr.cpp: the SetStmtAttr command that sets a server-side
 * statement attribute, and its result.
 */
#include <cmpProtocol.h>

// Sends one attribute of a given statement as attribute number, kind byte and value, the same
// layout as SetConnAttr but with the statement id in front. The result carries a statement id,
// where that of SetConnAttr is empty.
stlStatus cmlWriteSetStmtAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aAttribute,
                                      stlInt8         aValueKind,
                                      const void    * aValue,
                                      stlInt32        aValueLength,
                                      stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;
    stlInt32  sNumber;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle,
                                    &sCursor,
                                    CML_COMMAND_SETSTMTATTR,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aAttribute, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aValueKind, aErrorStack ) == STL_SUCCESS );

    // The kind byte already written has to agree with the branch taken: an integer 100 follows it
    // as the var-int 100, and any other kind follows as aValueLength bytes.
    if( aValueKind == CML_VALUE_KIND_INTEGER )
    {
        // The value is copied into a local because aValue is an untyped pointer. It must point to
        // at least four bytes, whatever aValueLength says.
        stlCopy4Bytes( &sNumber, aValue );
        STL_TRY( cmpWriteVarInt( aHandle, &sCursor, sNumber, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( cmpWriteBytes( aHandle, &sCursor, aValue, aValueLength, aErrorStack ) == STL_SUCCESS );
    }

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadSetStmtAttrResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlErrorStack * aErrorStack )
{
    return cmpReadStatementIdResult( aHandle, aIsSkipped, aStatementId, aErrorStack );
}
