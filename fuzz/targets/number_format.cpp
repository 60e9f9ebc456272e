/*
 * number_format: a number format model compiled for TO_CHAR and rendering a
 * NUMBER, a DOUBLE and a REAL read from the input; compiled for TO_NUMBER
 * and reading the text under it.  Nothing is written past the room the
 * model promises.
 *
 * Input: the model's length byte, the model, the text.
 */
#include <cstring>
#include <cstdlib>

#include <fuzzSupport.h>
#include <dtl.h>
#include <dtfNumeric.h>

namespace
{

/* Renders aValue under aInfo into the room the model promises, with a guard byte behind it. */
void Render( dtlDataValue * aValue, dtfNumberFormatInfo * aInfo, stlErrorStack * aErrorStack )
{
    /* the documented room: the model's width, and 8 for INFINITY */
    stlInt64 sRoom = ( ( aValue->mType != DTL_TYPE_NUMBER ) && ( aInfo->mOutputLen < 8 ) ) ? 8 : aInfo->mOutputLen;
    std::vector<char> sText( (size_t)sRoom + 1, '@' );
    stlInt64 sLength = -1;

    stlStatus sStatus = aInfo->mToCharFunc( aValue, aInfo, sRoom, sText.data(), &sLength, NULL, NULL, aErrorStack );
    if( sStatus == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength <= sRoom );
    }
    FUZZ_CHECK( sText[(size_t)sRoom] == '@' );
    FuzzCheckFailure( sStatus, aErrorStack );
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static bool   sReady = false;
    stlErrorStack sErrorStack;

    if( !sReady )
    {
        FUZZ_CHECK( dtlInitialize() == STL_SUCCESS );
        sReady = true;
    }
    if( aSize < 1 )
    {
        return 0;
    }
    STL_INIT_ERROR_STACK( &sErrorStack );

    size_t       sModelLength = std::min<size_t>( aData[0], aSize - 1 );
    const char * sModel = (const char *)aData + 1;
    std::string  sText( sModel + sModelLength, aSize - 1 - sModelLength );
    dtfNumberFormatInfo sInfo;

    const dtlDataType sTypes[] = { DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL };
    for( dtlDataType sType : sTypes )
    {
        if( dtfGetNumberFormatInfoForToChar( sType, sModel, (stlInt64)sModelLength, &sInfo, sizeof( sInfo ), NULL,
                                             NULL, &sErrorStack ) != STL_SUCCESS )
        {
            FuzzCheckFailure( STL_FAILURE, &sErrorStack );
            continue;
        }

        alignas( 8 ) stlChar sImage[64];
        dtlDataValue sValue;
        stlFloat64   sDouble = strtod( sText.c_str(), NULL );
        stlFloat32   sReal   = (stlFloat32)sDouble;
        stlBool      sWithInfo;

        dtlInitDataValue( sType, sizeof( sImage ), &sValue );
        sValue.mValue = sImage;
        if( sType == DTL_TYPE_NUMBER )
        {
            if( dtlSetValueFromString( DTL_TYPE_NUMBER, sText.data(), (stlInt64)sText.size(), 38, DTL_NOT_APPLICABLE,
                                       DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA, sizeof( sImage ),
                                       &sValue, &sWithInfo, &gDtlNoNLSVector, NULL, &gDtlNoNLSVector, NULL,
                                       &sErrorStack ) != STL_SUCCESS )
            {
                FuzzCheckFailure( STL_FAILURE, &sErrorStack );
                continue;
            }
        }
        else if( sType == DTL_TYPE_NATIVE_DOUBLE )
        {
            memcpy( sImage, &sDouble, sizeof( sDouble ) );
            sValue.mLength = sizeof( sDouble );
        }
        else
        {
            memcpy( sImage, &sReal, sizeof( sReal ) );
            sValue.mLength = sizeof( sReal );
        }
        Render( &sValue, &sInfo, &sErrorStack );
    }

    if( dtfGetNumberFormatInfoForToNumber( DTL_TYPE_NUMBER, sModel, (stlInt64)sModelLength, &sInfo, sizeof( sInfo ),
                                           NULL, NULL, &sErrorStack ) == STL_SUCCESS )
    {
        /* the documented room for the literal read, and a guard byte behind it */
        std::string  sInput = sText;
        size_t       sRoom = ( std::string( sModel, sModelLength ).find_first_of( "Xx" ) != std::string::npos ) ?
            std::max<size_t>( DTF_TO_NUMBER_X_RESULT_SIZE, sText.size() + 1 ) : sText.size() + 1;
        std::vector<char> sResult( sRoom + 1, '@' );
        stlInt64     sLength = -1;
        dtlDataValue sValue;

        dtlInitDataValue( DTL_TYPE_VARCHAR, (stlInt32)sInput.size(), &sValue );
        sValue.mValue = sInput.data();
        sValue.mLength = (stlInt64)sInput.size();
        stlStatus sStatus = dtfGetNumberLiteralFromString( &sValue, &sInfo, sResult.data(), &sLength, NULL, NULL,
                                                           &sErrorStack );
        if( sStatus == STL_SUCCESS )
        {
            FUZZ_CHECK( sLength >= 0 && (size_t)sLength <= sRoom );
        }
        FUZZ_CHECK( sResult[sRoom] == '@' );
        FuzzCheckFailure( sStatus, &sErrorStack );
    }
    else
    {
        FuzzCheckFailure( STL_FAILURE, &sErrorStack );
    }

    return 0;
}
