/*
 * dtsConversion.cpp: text conversions between SQL_ASCII and the multibyte
 * sets, and from UTF-16/UTF-32 into SQL_ASCII and UTF8.
 */
#include <dts.h>

namespace
{

/* Where converted characters go: stored only whole, always counted. */
struct dtsSink
{
    stlChar  * mDest;
    stlInt64   mSize;
    stlInt64   mUsed;
    stlInt64   mTotal;
    stlInt64   mConsumed;
    stlInt64   mLastConsumed;
};

void dtsEmit( dtsSink * aSink, const stlChar * aBytes, stlInt64 aCount, stlInt64 aSourceBytes )
{
    aSink->mTotal += aCount;
    if( ( aSink->mDest != NULL ) && ( aSink->mUsed + aCount <= aSink->mSize ) )
    {
        stlMemmove( aSink->mDest + aSink->mUsed, aBytes, aCount );
        aSink->mUsed += aCount;
        aSink->mConsumed += aSourceBytes;
        aSink->mLastConsumed = aSourceBytes;
    }
}

/* A destination filled to the last byte leaves its last character out of the consumed count. */
void dtsFinish( dtsSink * aSink, stlInt64 * aSourceOffset, stlInt64 * aTotalLength )
{
    if( ( aSink->mDest != NULL ) && ( aSink->mUsed > 0 ) && ( aSink->mUsed == aSink->mSize ) )
    {
        aSink->mConsumed -= aSink->mLastConsumed;
    }
    if( aSourceOffset != NULL )
    {
        *aSourceOffset = aSink->mConsumed;
    }
    if( aTotalLength != NULL )
    {
        *aTotalLength = aSink->mTotal;
    }
}

stlStatus dtsPushInvalid( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtsPushNotApplicable( const stlChar * aName, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_IMPLEMENTED, NULL, aErrorStack, aName );
    return STL_FAILURE;
}

/* Every byte one character; NUL and bytes of 0x80 or more become "?". */
stlStatus dtsConversionAsciiToMb( const stlChar * aSource, stlInt64 aSourceLength, dtsSink * aSink )
{
    stlChar  sByte;
    stlInt64 i;

    for( i = 0; i < aSourceLength; i++ )
    {
        sByte = ( ( aSource[i] == '\0' ) || ( (stlUInt8)aSource[i] >= 0x80 ) ) ? '?' : aSource[i];
        dtsEmit( aSink, &sByte, 1, 1 );
    }
    return STL_SUCCESS;
}

/* A multibyte character becomes one "?"; its length comes from the source set's lead rule. */
stlStatus dtsConversionMbToAscii( dtlCharacterSetID aSourceSet,
                                  const stlChar   * aSource,
                                  stlInt64          aSourceLength,
                                  dtsSink         * aSink,
                                  stlErrorStack   * aErrorStack )
{
    stlErrorStack sLocalStack;
    stlInt64      sPos = 0;
    stlInt64      sLength;
    stlInt8       sCharLength;
    stlChar       sByte;

    while( sPos < aSourceLength )
    {
        if( (stlUInt8)aSource[sPos] < 0x80 )
        {
            sByte = ( aSource[sPos] == '\0' ) ? '?' : aSource[sPos];
            dtsEmit( aSink, &sByte, 1, 1 );
            sPos++;
            continue;
        }

        if( aSourceSet == DTL_GB18030 )
        {
            /* the structure needs the trail bytes; a character cut by the end still gives one "?" */
            sLength = aSourceLength - sPos;
            STL_INIT_ERROR_STACK( &sLocalStack );
            if( dtsMbVerifyFuncList[DTL_GB18030]( aSource + sPos, sLength, &sCharLength, &sLocalStack ) != STL_SUCCESS )
            {
                STL_TRY_THROW( sLength < 4, RAMP_ERR_INVALID );
                sCharLength = (stlInt8)sLength;
            }
        }
        else
        {
            STL_TRY( dtsGetMbLengthFuncList[aSourceSet]( aSource + sPos, &sCharLength, aErrorStack ) == STL_SUCCESS );
        }

        sLength = STL_MIN( (stlInt64)sCharLength, aSourceLength - sPos );
        sByte = '?';
        dtsEmit( aSink, &sByte, 1, sLength );
        sPos += sLength;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* One code point as UTF-8 (1 to 4 bytes by its size, without validation). */
stlInt32 dtsCodePointToUtf8( stlUInt32 aCodePoint, stlChar * aBytes )
{
    if( aCodePoint < 0x80 )
    {
        aBytes[0] = (stlChar)aCodePoint;
        return 1;
    }
    if( aCodePoint < 0x800 )
    {
        aBytes[0] = (stlChar)( 0xC0 | ( aCodePoint >> 6 ) );
        aBytes[1] = (stlChar)( 0x80 | ( aCodePoint & 0x3F ) );
        return 2;
    }
    if( aCodePoint <= 0xFFFF )
    {
        aBytes[0] = (stlChar)( 0xE0 | ( aCodePoint >> 12 ) );
        aBytes[1] = (stlChar)( 0x80 | ( ( aCodePoint >> 6 ) & 0x3F ) );
        aBytes[2] = (stlChar)( 0x80 | ( aCodePoint & 0x3F ) );
        return 3;
    }
    aBytes[0] = (stlChar)( 0xF0 | ( ( aCodePoint >> 18 ) & 0x07 ) );
    aBytes[1] = (stlChar)( 0x80 | ( ( aCodePoint >> 12 ) & 0x3F ) );
    aBytes[2] = (stlChar)( 0x80 | ( ( aCodePoint >> 6 ) & 0x3F ) );
    aBytes[3] = (stlChar)( 0x80 | ( aCodePoint & 0x3F ) );
    /* values beyond 21 bits cannot be written; the lead byte marks them invalid */
    if( aCodePoint > 0x1FFFFF )
    {
        aBytes[0] = (stlChar)0xF8;
    }
    return 4;
}

/* Reads one UTF-16 or UTF-32 character; the caller has checked whole units. */
stlStatus dtsReadUnicode( dtlUnicodeEncoding   aEncoding,
                          const stlUInt8     * aSource,
                          stlInt64             aRemaining,
                          stlUInt32          * aCodePoint,
                          stlInt64           * aConsumed,
                          stlErrorStack      * aErrorStack )
{
    stlUInt16 sHigh;
    stlUInt16 sLow;
    stlUInt32 sUnit;

    if( aEncoding == DTL_UNICODE_UTF32 )
    {
        stlMemmove( &sUnit, aSource, 4 );
        *aCodePoint = sUnit;
        *aConsumed = 4;
        return STL_SUCCESS;
    }

    stlMemmove( &sHigh, aSource, 2 );
    if( ( sHigh >= 0xD800 ) && ( sHigh <= 0xDBFF ) )
    {
        if( aRemaining < 4 )
        {
            return dtsPushInvalid( aErrorStack );
        }
        stlMemmove( &sLow, aSource + 2, 2 );
        if( ( sLow < 0xDC00 ) || ( sLow > 0xDFFF ) )
        {
            return dtsPushInvalid( aErrorStack );
        }
        *aCodePoint = 0x10000 + ( ( (stlUInt32)sHigh - 0xD800 ) << 10 ) + ( (stlUInt32)sLow - 0xDC00 );
        *aConsumed = 4;
        return STL_SUCCESS;
    }

    *aCodePoint = sHigh;
    *aConsumed = 2;
    return STL_SUCCESS;
}

} // namespace

stlStatus dtlMbConversion( dtlCharacterSetID   aSourceCharacterSet,
                           dtlCharacterSetID   aDestCharacterSet,
                           const stlChar     * aSource,
                           stlInt64            aSourceLength,
                           stlChar           * aDest,
                           stlInt64            aDestSize,
                           stlInt64          * aSourceOffset,
                           stlInt64          * aTotalLength,
                           stlErrorStack     * aErrorStack )
{
    dtsSink sSink = { aDest, aDestSize, 0, 0, 0, 0 };

    STL_TRY_THROW( ( aSourceCharacterSet < DTL_CHARACTERSET_MAX ) &&
                   ( aDestCharacterSet < DTL_CHARACTERSET_MAX ), RAMP_ERR_INVALID_SET );

    if( ( aSourceCharacterSet == DTL_SQL_ASCII ) && ( aDestCharacterSet != DTL_SQL_ASCII ) )
    {
        STL_TRY( dtsConversionAsciiToMb( aSource, aSourceLength, &sSink ) == STL_SUCCESS );
    }
    else if( ( aDestCharacterSet == DTL_SQL_ASCII ) && ( aSourceCharacterSet != DTL_SQL_ASCII ) )
    {
        STL_TRY( dtsConversionMbToAscii( aSourceCharacterSet, aSource, aSourceLength, &sSink, aErrorStack )
                 == STL_SUCCESS );
    }
    else
    {
        return dtsPushNotApplicable( "dtsConversionNotApplicable()", aErrorStack );
    }

    dtsFinish( &sSink, aSourceOffset, aTotalLength );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_SET )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER_SET, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus dtlUnicodeToMbConversion( dtlUnicodeEncoding   aUniEncoding,
                                    dtlCharacterSetID    aDestCharacterSet,
                                    const void         * aSource,
                                    stlInt64             aSourceLength,
                                    stlChar            * aDest,
                                    stlInt64             aDestSize,
                                    stlInt64           * aSourceOffset,
                                    stlInt64           * aTotalLength,
                                    stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsSink          sSink = { aDest, aDestSize, 0, 0, 0, 0 };
    stlInt64         sUnit;
    stlInt64         sPos = 0;
    stlInt64         sConsumed;
    stlUInt32        sCodePoint;
    stlChar          sBytes[4];
    stlInt32         sCount;
    stlInt8          sLength;
    stlChar          sByte;

    STL_TRY_THROW( ( aUniEncoding == DTL_UNICODE_UTF16 ) || ( aUniEncoding == DTL_UNICODE_UTF32 ),
                   RAMP_ERR_ENCODING );
    STL_TRY_THROW( aDestCharacterSet < DTL_CHARACTERSET_MAX, RAMP_ERR_INVALID_SET );
    if( ( aDestCharacterSet == DTL_UHC ) || ( aDestCharacterSet == DTL_GB18030 ) )
    {
        return dtsPushNotApplicable( "dtsUnicodeToMbConversionNotApplicable()", aErrorStack );
    }

    sUnit = ( aUniEncoding == DTL_UNICODE_UTF16 ) ? 2 : 4;
    STL_TRY_THROW( ( aSourceLength >= 0 ) && ( aSourceLength % sUnit == 0 ), RAMP_ERR_INVALID );

    while( sPos < aSourceLength )
    {
        STL_TRY( dtsReadUnicode( aUniEncoding, sSource + sPos, aSourceLength - sPos,
                                 &sCodePoint, &sConsumed, aErrorStack ) == STL_SUCCESS );
        sCount = dtsCodePointToUtf8( sCodePoint, sBytes );

        if( aDestCharacterSet == DTL_SQL_ASCII )
        {
            sByte = ( ( sBytes[0] == '\0' ) || ( (stlUInt8)sBytes[0] >= 0x80 ) ) ? '?' : sBytes[0];
            dtsEmit( &sSink, &sByte, 1, sConsumed );
        }
        else
        {
            /* lone surrogates and values above U+10FFFF are not UTF-8 */
            STL_TRY( dtsMbVerifyFuncList[DTL_UTF8]( sBytes, sCount, &sLength, aErrorStack ) == STL_SUCCESS );
            dtsEmit( &sSink, sBytes, sCount, sConsumed );
        }
        sPos += sConsumed;
    }

    dtsFinish( &sSink, aSourceOffset, aTotalLength );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ENCODING )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack,
                      "dtsConversionUnicodeToMb()" );
    }

    STL_CATCH( RAMP_ERR_INVALID_SET )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER_SET, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
