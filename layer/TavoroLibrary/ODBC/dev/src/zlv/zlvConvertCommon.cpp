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

void zlvGetTargetBuffer( zldDescRec  * aArdRec,
                         void        * aTargetValuePtr,
                         stlBool       aLongVarying,
                         void       ** aBuffer,
                         stlInt64    * aBufferLength )
{
    SQL_LONG_VARYING_BUFFER * sLongVarying;
    void                    * sBuffer = aTargetValuePtr;
    stlInt64                  sLength = aArdRec->mOctetLength;

    if( ( aLongVarying == STL_TRUE ) && ( aTargetValuePtr != NULL ) )
    {
        sLongVarying = (SQL_LONG_VARYING_BUFFER *)aTargetValuePtr;
        sBuffer = sLongVarying->arr;
        sLength = sLongVarying->len;
    }

    /* no buffer holds nothing, whatever length came with it */
    *aBuffer = sBuffer;
    *aBufferLength = ( ( sBuffer == NULL ) || ( sLength < 0 ) ) ? 0 : sLength;
}

/*
 * The bytes of the whole characters at the start of aText (aLength bytes)
 * that fit in aLimit bytes.  A byte that starts no valid character counts
 * as one character, so damaged text is still cut and never grows.
 */
stlInt64 zlvGetWholeCharBytes( dtlCharacterSetID   aCharset,
                                      const stlChar     * aText,
                                      stlInt64            aLength,
                                      stlInt64            aLimit )
{
    stlErrorStack sErrorStack;
    stlInt64      sPos = 0;
    stlInt8       sCharLength = 0;

    if( aLimit >= aLength )
    {
        return aLength;
    }
    if( dtlGetMbMaxLength( aCharset ) == 1 )
    {
        return aLimit;
    }
    if( aCharset == DTL_UTF8 )
    {
        /* a UTF-8 character starts at any byte that is no continuation byte */
        for( sPos = aLimit; ( sPos > 0 ) && ( aLimit - sPos < 3 ); sPos-- )
        {
            if( ( (stlUInt8)aText[sPos] & 0xC0 ) != 0x80 )
            {
                break;
            }
        }
        return ( ( (stlUInt8)aText[sPos] & 0xC0 ) != 0x80 ) ? sPos : aLimit;
    }

    STL_INIT_ERROR_STACK( &sErrorStack );

    while( sPos < aLimit )
    {
        if( dtlMbStrVerify( aCharset, aText + sPos, aLength - sPos, &sCharLength, &sErrorStack )
            != STL_SUCCESS )
        {
            STL_INIT_ERROR_STACK( &sErrorStack );
            sCharLength = 1;
        }
        if( ( sCharLength < 1 ) || ( sPos + sCharLength > aLimit ) )
        {
            break;
        }
        sPos += sCharLength;
    }

    return sPos;
}

stlBool zlvOnlyBlanksFollow( const stlChar * aPos, const stlChar * aEnd )
{
    for( ; aPos < aEnd; aPos++ )
    {
        if( *aPos != ' ' )
        {
            return STL_FALSE;
        }
    }

    return STL_TRUE;
}
