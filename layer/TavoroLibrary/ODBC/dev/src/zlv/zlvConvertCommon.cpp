/*
 * zlvConvertCommon.cpp: what every conversion member shares: pushing its
 * errors and warnings with their detail texts and finding the
 * application's buffer.
 */
#include <zlDef.h>
#include <zlvConvert.h>

void zlvPushConvertError( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, aDetail, aErrorStack );
}

void zlvPushConvertWarning( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_WARNING, aErrorCode, aDetail, aErrorStack );
}

stlStatus zlvPushNotBuilt( const stlChar * aName, stlErrorStack * aErrorStack )
{
    stlChar sDetail[128];

    stlSnprintf( sDetail, STL_SIZEOF( sDetail ), "%s: conversion not built yet", aName );
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION,
                  sDetail,
                  aErrorStack );

    return STL_FAILURE;
}

void zlvGetTargetBuffer( zldDescRec  * aArdRec,
                         void        * aTargetValuePtr,
                         stlBool       aLongVarying,
                         void       ** aBuffer,
                         stlInt64    * aBufferLength )
{
    SQL_LONG_VARYING_BUFFER * sLongVarying;
    stlInt64                  sLength;

    if( aLongVarying == STL_TRUE )
    {
        sLongVarying = (SQL_LONG_VARYING_BUFFER *)aTargetValuePtr;
        *aBuffer = sLongVarying->arr;
        sLength = sLongVarying->len;
    }
    else
    {
        *aBuffer = aTargetValuePtr;
        sLength = aArdRec->mOctetLength;
    }

    *aBufferLength = ( sLength < 0 ) ? 0 : sLength;
}
