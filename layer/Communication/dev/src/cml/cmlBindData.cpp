/*
 * cmlBindData.cpp: the BindData command that carries the input values of
 * all parameters for one or more parameter rows, and its result.
 */
#include <cstring>
#include <cmpProtocol.h>

static stlStatus cmlWriteBindDataHead( cmlHandle     * aHandle,
                                       cmpCursor     * aCursor,
                                       stlInt8         aControl,
                                       stlInt64        aStatementId,
                                       stlInt32        aParameterCount,
                                       stlInt64        aRowCount,
                                       stlErrorStack * aErrorStack )
{
    STL_TRY( cmpWriteCommandHeader( aHandle, aCursor, CML_COMMAND_BINDDATA, aControl, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteStatementId( aHandle, aCursor, aStatementId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, aCursor, aParameterCount, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmpWriteVarInt( aHandle, aCursor, aRowCount, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlWriteBindDataBeginCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlInt32        aParameterCount,
                                        stlInt64        aRowCount,
                                        stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmlWriteBindDataHead( aHandle, &sCursor, aControl, aStatementId, aParameterCount, aRowCount,
                                   aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus cmlPushFixedLengthError( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  CML_ERRCODE_INVALID_STRING_LENGTH,
                  "a fixed-width value of another length",
                  aErrorStack );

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
        STL_IGNORE( cmlPushFixedLengthError( aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* One parameter's part: its type and aRowCount images, or the no-input mark when aValues is NULL. */
static stlStatus cmlWriteBindColumn( cmlHandle     * aHandle,
                                     cmpCursor     * aCursor,
                                     stlInt64        aRowCount,
                                     dtlDataValue  * aValues,
                                     stlErrorStack * aErrorStack )
{
    dtlDataType sType;
    stlInt64    sFixed;
    stlInt64    i;

    if( aValues == NULL )
    {
        return cmpWriteByte( aHandle, aCursor, CML_BIND_DATA_NO_INPUT, aErrorStack );
    }

    sType = aValues[0].mType;
    STL_TRY_THROW( sType < DTL_TYPE_MAX, RAMP_ERR_TYPE );

    STL_TRY( cmpWriteByte( aHandle, aCursor, (stlUInt8)sType, aErrorStack ) == STL_SUCCESS );

    if( cmpIsNativeOrder( aHandle ) == STL_TRUE )
    {
        /* the images go as they are: the type's width is looked up once for the column */
        sFixed = cmpFixedImageSize( sType );
        for( i = 0; i < aRowCount; i++ )
        {
            if( ( sFixed != 0 ) && ( aValues[i].mLength != 0 ) && ( aValues[i].mLength != sFixed ) )
            {
                return cmlPushFixedLengthError( aErrorStack );
            }
            STL_TRY( cmpWriteBytes( aHandle, aCursor, aValues[i].mValue, aValues[i].mLength,
                                    aErrorStack ) == STL_SUCCESS );
        }
    }
    else
    {
        for( i = 0; i < aRowCount; i++ )
        {
            STL_TRY( cmlWriteBindValue( aHandle, aCursor, sType, &aValues[i], aErrorStack ) == STL_SUCCESS );
        }
    }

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

stlStatus cmlWriteBindDataCommand( cmlHandle     * aHandle,
                                   stlBool         aHasNoInput,
                                   stlInt64        aRowCount,
                                   dtlDataValue  * aValues,
                                   stlErrorStack * aErrorStack )
{
    cmpCursor sCursor;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmlWriteBindColumn( aHandle, &sCursor, aRowCount, ( aHasNoInput == STL_TRUE ) ? NULL : aValues,
                                 aErrorStack ) == STL_SUCCESS );

    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * A single row whose parts all fit the packet at hand, in the wire's own
 * byte order and with short images: there every room check of the part
 * writers passes and none of theirs can fail, so the bytes go straight
 * in.  Anything else is left to them (STL_FALSE, nothing written).
 */
static stlBool cmlWriteBindRowInPlace( cmlHandle            * aHandle,
                                       cmpCursor            * aCursor,
                                       stlInt32               aParameterCount,
                                       dtlDataValue * const * aColumns )
{
    /* the last prefix is written with room for its longest form behind it */
    stlInt64       sNeed = CMP_ROOM_BYTES_PREFIX - 1;
    dtlDataValue * sValue;
    stlChar      * sPos;
    stlInt64       sFixed;
    stlInt32       i;

    if( cmpIsNativeOrder( aHandle ) == STL_FALSE )
    {
        return STL_FALSE;
    }

    for( i = 0; i < aParameterCount; i++ )
    {
        sValue = aColumns[i];
        if( sValue == NULL )
        {
            sNeed += 1;
            continue;
        }
        if( ( sValue->mType >= DTL_TYPE_MAX ) || ( sValue->mLength < 0 ) ||
            ( sValue->mLength > CMP_BYTES_1BYTE_MAX ) )
        {
            return STL_FALSE;
        }
        sFixed = cmpFixedImageSize( sValue->mType );
        if( ( sFixed != 0 ) && ( sValue->mLength != 0 ) && ( sValue->mLength != sFixed ) )
        {
            return STL_FALSE;
        }
        sNeed += 2 + sValue->mLength;
    }

    if( aCursor->mEnd - aCursor->mPos < sNeed )
    {
        return STL_FALSE;
    }

    sPos = aCursor->mPos;
    for( i = 0; i < aParameterCount; i++ )
    {
        sValue = aColumns[i];
        if( sValue == NULL )
        {
            *sPos++ = (stlChar)CML_BIND_DATA_NO_INPUT;
            continue;
        }
        *sPos++ = (stlChar)sValue->mType;
        *sPos++ = (stlChar)sValue->mLength;
        if( sValue->mLength > 0 )
        {
            memcpy( sPos, sValue->mValue, sValue->mLength );
            sPos += sValue->mLength;
        }
    }
    aCursor->mPos = sPos;

    return STL_TRUE;
}

stlStatus cmlWriteBindDataRows( cmlHandle           * aHandle,
                                stlInt8               aControl,
                                stlInt64              aStatementId,
                                stlInt32              aParameterCount,
                                stlInt64              aRowCount,
                                dtlDataValue * const * aColumns,
                                stlErrorStack       * aErrorStack )
{
    cmpCursor sCursor;
    stlInt32  i;

    STL_IGNORE( cmpBeginWriting( aHandle, &sCursor, aErrorStack ) );

    STL_TRY( cmlWriteBindDataHead( aHandle, &sCursor, aControl, aStatementId, aParameterCount, aRowCount,
                                   aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );

    if( ( aRowCount == 1 ) && ( cmlWriteBindRowInPlace( aHandle, &sCursor, aParameterCount, aColumns ) == STL_TRUE ) )
    {
        STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );
        return STL_SUCCESS;
    }

    /* each part is kept once whole, so a failure leaves what the one-part writers would have left */
    for( i = 0; i < aParameterCount; i++ )
    {
        STL_TRY( cmlWriteBindColumn( aHandle, &sCursor, aRowCount, aColumns[i], aErrorStack ) == STL_SUCCESS );
        STL_IGNORE( cmpEndWriting( aHandle, &sCursor, aErrorStack ) );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus cmlReadBindDataResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack )
{
    return cmpReadEmptyResult( aHandle, aIsSkipped, aErrorStack );
}
