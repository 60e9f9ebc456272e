/*
 * cmlBindData.cpp: the BindData command that carries the input values of
 * all parameters for one or more parameter rows, and its result.
 */
#include <cstring>
#include <cmpProtocol.h>

stlStatus cmlWriteBindDataBeginCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlInt32        aParameterCount,
                                        stlInt64        aRowCount,
                                        stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmpWriteCommandHeader( aHandle, &sCursor, CML_COMMAND_BINDDATA, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, &sCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aParameterCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, &sCursor, aRowCount, aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * One value image as a byte string in the wire byte order.  A fixed-width
 * image is turned around in the cursor's scratch, never in the caller's
 * buffer, so the caller can send the same values again.
 */
static stlStatus cmlWriteBindValue( cmlHandle     * aHandle,
                                    cmpCursor     * aCursor,
                                    dtlDataType     aType,
                                    dtlDataValue  * aValue,
                                    stlErrorStack * aErrorStack )
{
    stlInt64 sFixed = cmpFixedImageSize( aType );

    STL_TRY_THROW( ( sFixed == 0 ) || ( aValue->mLength == 0 ) || ( aValue->mLength == sFixed ),
                   RAMP_ERR_LENGTH );

    if( ( aValue->mLength == 0 ) || ( cmpIsNativeOrder( aHandle ) == STL_TRUE ) )
    {
        STL_TRY( cmpWriteBytes( aHandle, aCursor, aValue->mValue, aValue->mLength, aErrorStack ) == STL_SUCCESS );
    }
    else if( sFixed > 0 )
    {
        memcpy( aCursor->mScratch, aValue->mValue, sFixed );
        STL_TRY( dtlReverseByteOrderValue( aType, aCursor->mScratch, STL_FALSE, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteBytes( aHandle, aCursor, aCursor->mScratch, sFixed, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        /* varying images have no byte order: the data-type layer leaves them as they are
         * or refuses the types that have no wire image */
        STL_TRY( dtlReverseByteOrderValue( aType, aValue->mValue, STL_FALSE, aErrorStack ) == STL_SUCCESS );
        STL_TRY( cmpWriteBytes( aHandle, aCursor, aValue->mValue, aValue->mLength, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LENGTH )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      CML_ERRCODE_INVALID_STRING_LENGTH,
                      "a fixed-width value of another length",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlWriteBindDataCommand( cmlHandle     * aHandle,
                                   stlBool         aHasNoInput,
                                   stlInt64        aRowCount,
                                   dtlDataValue  * aValues,
                                   stlErrorStack * aErrorStack )
{
    cmpCursor   sCursor;
    dtlDataType sType;
    stlInt64    i;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    if( aHasNoInput == STL_TRUE )
    {
        STL_TRY( cmpWriteByte( aHandle, &sCursor, CML_BIND_DATA_NO_INPUT, aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        sType = aValues[0].mType;
        STL_TRY_THROW( sType < DTL_TYPE_MAX, RAMP_ERR_TYPE );

        STL_TRY( cmpWriteByte( aHandle, &sCursor, (stlUInt8)sType, aErrorStack ) == STL_SUCCESS );

        for( i = 0; i < aRowCount; i++ )
        {
            STL_TRY( cmlWriteBindValue( aHandle, &sCursor, sType, &aValues[i], aErrorStack ) == STL_SUCCESS );
        }
    }

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TYPE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      STL_ERRCODE_INVALID_ARGUMENT,
                      "a parameter value without a data type",
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadBindDataResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, aIsSkipped, aErrorStack );
}
