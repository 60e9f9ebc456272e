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

/* The families whose members share one image: text, bytes, and integers of several widths. */
typedef enum
{
    CML_OUT_FAMILY_NONE = 0,
    CML_OUT_FAMILY_TEXT,
    CML_OUT_FAMILY_BYTES,
    CML_OUT_FAMILY_INTEGER
} cmlOutFamily;

static cmlOutFamily cmlOutValueFamily( dtlDataType aType )
{
    switch( aType )
    {
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            return CML_OUT_FAMILY_TEXT;
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            return CML_OUT_FAMILY_BYTES;
        case DTL_TYPE_NATIVE_SMALLINT:
        case DTL_TYPE_NATIVE_INTEGER:
        case DTL_TYPE_NATIVE_BIGINT:
            return CML_OUT_FAMILY_INTEGER;
        default:
            return CML_OUT_FAMILY_NONE;
    }
}

/*
 * A value the server sent in another type than the record's, read into the
 * record as the record's type.  Only what the record's type takes without
 * loss is converted: text or bytes into a varying type of their family
 * (the image is the same), an integer into an integer type that holds it,
 * a REAL into a DOUBLE.  Anything else is a protocol error: the server was
 * told the type and answered another.
 */
static stlStatus cmlReadOtherTypeOutValue( cmlHandle                 * aHandle,
                                           cmpCursor                 * aCursor,
                                           dtlDataValue              * aValue,
                                           dtlDataType                 aWireType,
                                           cmlReallocLongVaryingFunc   aReallocFunc,
                                           void                      * aCallbackContext,
                                           stlErrorStack             * aErrorStack )
{
    dtlDataType   sType   = aValue->mType;
    cmlOutFamily  sFamily = cmlOutValueFamily( sType );
    stlInt64      sLength = 0;
    stlInt64      sFixed  = cmpFixedImageSize( sType );
    dtlDataValue  sWire;
    stlInt64      sInteger = 0;
    stlInt16      sInt16;
    stlInt32      sInt32;
    stlFloat32    sReal;
    stlBool       sWithInfo = STL_FALSE;
    stlStatus     sSet;
    stlErrorStack sLocalStack;

    STL_TRY( cmpReadBytesLength( aHandle, aCursor, &sLength, aErrorStack ) == STL_SUCCESS );

    /* a NULL is a NULL in every type */
    if( sLength == 0 )
    {
        aValue->mLength = 0;
        STL_THROW( RAMP_SUCCESS );
    }

    if( ( ( sFamily == CML_OUT_FAMILY_TEXT ) || ( sFamily == CML_OUT_FAMILY_BYTES ) ) &&
        ( sType != DTL_TYPE_CHAR ) && ( sType != DTL_TYPE_BINARY ) &&
        ( cmlOutValueFamily( aWireType ) == sFamily ) )
    {
        STL_TRY( cmpReadValueContent( aHandle, aCursor, aValue, sLength, STL_FALSE, aReallocFunc, aCallbackContext,
                                      aErrorStack ) == STL_SUCCESS );
        STL_THROW( RAMP_SUCCESS );
    }

    STL_TRY_THROW( ( ( sFamily == CML_OUT_FAMILY_INTEGER ) &&
                     ( cmlOutValueFamily( aWireType ) == CML_OUT_FAMILY_INTEGER ) ) ||
                   ( ( sType == DTL_TYPE_NATIVE_DOUBLE ) && ( aWireType == DTL_TYPE_NATIVE_REAL ) ),
                   RAMP_ERR_TYPE );

    /* the server's image, whole and in the client's byte order, in the cursor's scratch */
    dtlInitDataValue( aWireType, CMP_CURSOR_SCRATCH_SIZE, &sWire );
    sWire.mValue = aCursor->mScratch;
    STL_TRY( cmpReadValueContent( aHandle, aCursor, &sWire, sLength, STL_FALSE, NULL, NULL, aErrorStack )
             == STL_SUCCESS );

    if( aValue->mBufferSize < sFixed )
    {
        STL_TRY_THROW( cmpGrowValueBuffer( aHandle, aValue, sFixed, 0, aReallocFunc, aCallbackContext,
                                           aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNREAD );
    }

    /* the setters refuse what the record's type cannot hold; their reason is not the caller's */
    STL_INIT_ERROR_STACK( &sLocalStack );
    if( aWireType == DTL_TYPE_NATIVE_REAL )
    {
        memcpy( &sReal, sWire.mValue, STL_SIZEOF( sReal ) );
        sSet = dtlSetValueFromReal( sType, sReal, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE,
                                    DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, aValue->mBufferSize,
                                    aValue, &sWithInfo, NULL, NULL, &sLocalStack );
    }
    else
    {
        switch( aWireType )
        {
            case DTL_TYPE_NATIVE_SMALLINT:
                memcpy( &sInt16, sWire.mValue, STL_SIZEOF( sInt16 ) );
                sInteger = sInt16;
                break;
            case DTL_TYPE_NATIVE_INTEGER:
                memcpy( &sInt32, sWire.mValue, STL_SIZEOF( sInt32 ) );
                sInteger = sInt32;
                break;
            default:
                memcpy( &sInteger, sWire.mValue, STL_SIZEOF( sInteger ) );
                break;
        }
        sSet = dtlSetValueFromInteger( sType, sInteger, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE,
                                       DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, aValue->mBufferSize,
                                       aValue, &sWithInfo, NULL, NULL, &sLocalStack );
    }
    STL_TRY_THROW( ( sSet == STL_SUCCESS ) && ( sWithInfo == STL_FALSE ), RAMP_ERR_LOSS );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TYPE )
    {
        STL_IGNORE( cmpProtocolError( aHandle, "an output value in a type its parameter cannot take", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_LOSS )
    {
        aValue->mLength = 0;
        STL_IGNORE( cmpProtocolError( aHandle, "an output value its parameter's type cannot hold", aErrorStack ) );
    }

    STL_CATCH( RAMP_ERR_UNREAD )
    {
        aValue->mLength = 0;
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The record's type is the one its parameter was bound with and stays so;
 * the type byte only says how the server's image is to be read.
 */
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

    if( STL_EXPECT_TRUE( (dtlDataType)sDataType == aValue->mType ) )
    {
        STL_TRY( cmpReadValue( aHandle,
                               &sCursor,
                               aValue,
                               STL_FALSE,
                               aReallocFunc,
                               aCallbackContext,
                               aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( cmlReadOtherTypeOutValue( aHandle,
                                           &sCursor,
                                           aValue,
                                           (dtlDataType)sDataType,
                                           aReallocFunc,
                                           aCallbackContext,
                                           aErrorStack ) == STL_SUCCESS );
    }

    STL_IGNORE( cmpEndReading( aHandle, &sCursor, aErrorStack ) );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
