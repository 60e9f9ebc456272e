/*
 * cmlSetConnAttr.cpp: the SetConnAttr command that changes a session
 * attribute (transaction isolation, time-zone offset).
 */
#include <cmpProtocol.h>

// Sends one session attribute as its number, a byte for the kind of value, and the value itself,
// either a var-int or raw bytes. No statement id is sent and the result has no fields, so the
// reader reports only success, failure or a skipped command.
stlStatus cmlWriteSetConnAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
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
                                    CML_COMMAND_SETCONNATTR,
                                    aControl,
                                    aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aAttribute, aErrorStack ) == STL_SUCCESS );
    // The kind goes ahead of the value because the value's form on the wire depends on it.
    STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)aValueKind, aErrorStack ) == STL_SUCCESS );

    if( aValueKind == CML_VALUE_KIND_INTEGER )
    {
        // For an integer aValue must point to four bytes in the host's own order, and aValueLength
        // is not used.
        stlCopy4Bytes( &sNumber, aValue );
        STL_TRY( cmpWriteVarInt( aHandle, &sCursor, sNumber, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        // Every kind other than integer ends up here and needs a correct aValueLength.
        STL_TRY( cmpWriteBytes( aHandle, &sCursor, aValue, aValueLength, aErrorStack ) == STL_SUCCESS );
    }

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadSetConnAttrResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, aIsSkipped, aErrorStack );
}
