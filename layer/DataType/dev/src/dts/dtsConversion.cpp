/*
 * dtsConversion.cpp: text conversions between SQL_ASCII, UTF8, UHC and
 * GB18030 and between those sets and UTF-16/UTF-32, the one-character
 * Unicode conversions, and the loader of the conversion libraries that
 * hold the UHC and GB18030 mapping tables.
 *
 * A mapping table is an array of 32-bit entries; the key of a character is
 * its bytes read as one big-endian number, its entry the one at key modulo
 * the table's modulus, and an entry holds the counterpart's bytes the same
 * way (0: none).  A table does not store its keys, so a character without
 * a counterpart can land on the entry of another one: a result counts only
 * when the table of the other direction maps it back to the source.
 */
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <dts.h>

stlDsoHandle      dtsMbConversionHandleList[DTL_CHARACTERSET_MAX]   = { NULL, NULL, NULL, NULL };
const stlUInt32 * dtsUTF8MbConversionHashList[DTL_CHARACTERSET_MAX] = { NULL, NULL, NULL, NULL };
const stlUInt32 * dtsMbUTF8ConversionHashList[DTL_CHARACTERSET_MAX] = { NULL, NULL, NULL, NULL };

/* Serialises the first loads; the tables are published only when whole. */
static stlSpinLock gDtsConversionLibraryLock = STL_SPINLOCK_STATUS_INIT;

/* VELLUMBASE_HOME up to 4095 characters, then the library's own part. */
#define DTS_HOME_BUFFER_SIZE   4096
#define DTS_LIBRARY_PATH_SIZE  ( DTS_HOME_BUFFER_SIZE + 64 )
#define DTS_SYMBOL_NAME_SIZE   64

#define DTS_REPLACEMENT_CHARACTER  '?'

namespace
{

/*
 * Where converted characters go.  Characters are stored in order while
 * they fit whole; the first one that does not fit closes the destination,
 * so what is stored is always a prefix of the converted text and the
 * consumed count is where a caller continues.  The total counts them all.
 */
struct dtsSink
{
    stlUInt8 * mDest;
    stlInt64   mRoom;
    stlInt64   mTotal;
    stlInt64   mConsumed;
    stlBool    mOpen;
};

inline void dtsInitSink( dtsSink * aSink, void * aDest, stlInt64 aDestSize )
{
    aSink->mDest = (stlUInt8 *)aDest;
    aSink->mRoom = ( aDestSize > 0 ) ? aDestSize : 0;
    aSink->mTotal = 0;
    aSink->mConsumed = 0;
    aSink->mOpen = ( aDest != NULL ) ? STL_TRUE : STL_FALSE;
}

inline void dtsPutByte( dtsSink * aSink, stlUInt8 aByte, stlInt64 aSourceBytes )
{
    aSink->mTotal++;
    if( aSink->mOpen == STL_TRUE )
    {
        if( aSink->mRoom >= 1 )
        {
            *aSink->mDest++ = aByte;
            aSink->mRoom--;
            aSink->mConsumed += aSourceBytes;
        }
        else
        {
            aSink->mOpen = STL_FALSE;
        }
    }
}

inline void dtsPutBytes( dtsSink * aSink, const stlUInt8 * aBytes, stlInt64 aCount, stlInt64 aSourceBytes )
{
    aSink->mTotal += aCount;
    if( aSink->mOpen == STL_TRUE )
    {
        if( aSink->mRoom >= aCount )
        {
            memcpy( aSink->mDest, aBytes, aCount );
            aSink->mDest += aCount;
            aSink->mRoom -= aCount;
            aSink->mConsumed += aSourceBytes;
        }
        else
        {
            aSink->mOpen = STL_FALSE;
        }
    }
}

inline void dtsFinishSink( const dtsSink * aSink, stlInt64 * aSourceOffset, stlInt64 * aTotalLength )
{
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

stlStatus dtsPushInternal( const stlChar * aName, const stlChar * aDetail, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, aDetail, aErrorStack, aName );
    return STL_FAILURE;
}

inline stlBool dtsIsUnicodeEncoding( dtlUnicodeEncoding aUniEncoding )
{
    return ( aUniEncoding == DTL_UNICODE_UTF16 ) || ( aUniEncoding == DTL_UNICODE_UTF32 );
}

inline stlUInt32 dtsBigEndianKey( const stlUInt8 * aBytes, stlInt64 aLength )
{
    stlUInt32 sKey = 0;
    stlInt64  i;

    for( i = 0; i < aLength; i++ )
    {
        sKey = ( sKey << 8 ) | aBytes[i];
    }
    return sKey;
}

/* The bytes of an entry or key, highest used byte first. */
inline void dtsEntryBytes( stlUInt32 aEntry, stlInt64 aLength, stlUInt8 * aBytes )
{
    stlInt64 i;

    for( i = aLength - 1; i >= 0; i-- )
    {
        aBytes[i] = (stlUInt8)aEntry;
        aEntry >>= 8;
    }
}

/*
 * Unicode code points
 */

/* UTF-8 of a code point, 1 to 4 bytes; above 21 bits the lead byte is one no UTF-8 has. */
inline stlInt64 dtsUcsToUtf8( stlUInt32 aUcs, stlUInt8 * aBytes )
{
    if( aUcs < 0x80 )
    {
        aBytes[0] = (stlUInt8)aUcs;
        return 1;
    }
    if( aUcs < 0x800 )
    {
        aBytes[0] = (stlUInt8)( 0xC0 | ( aUcs >> 6 ) );
        aBytes[1] = (stlUInt8)( 0x80 | ( aUcs & 0x3F ) );
        return 2;
    }
    if( aUcs <= 0xFFFF )
    {
        aBytes[0] = (stlUInt8)( 0xE0 | ( aUcs >> 12 ) );
        aBytes[1] = (stlUInt8)( 0x80 | ( ( aUcs >> 6 ) & 0x3F ) );
        aBytes[2] = (stlUInt8)( 0x80 | ( aUcs & 0x3F ) );
        return 3;
    }
    aBytes[0] = ( aUcs > 0x1FFFFF ) ? (stlUInt8)0xF8 : (stlUInt8)( 0xF0 | ( aUcs >> 18 ) );
    aBytes[1] = (stlUInt8)( 0x80 | ( ( aUcs >> 12 ) & 0x3F ) );
    aBytes[2] = (stlUInt8)( 0x80 | ( ( aUcs >> 6 ) & 0x3F ) );
    aBytes[3] = (stlUInt8)( 0x80 | ( aUcs & 0x3F ) );
    return 4;
}

/* Code point of a UTF-8 sequence of aLength bytes whose form is known good. */
inline stlUInt32 dtsUtf8ToUcs( const stlUInt8 * aBytes, stlInt64 aLength )
{
    switch( aLength )
    {
        case 1:
            return aBytes[0];
        case 2:
            return ( ( aBytes[0] & 0x1Fu ) << 6 ) | ( aBytes[1] & 0x3Fu );
        case 3:
            return ( ( aBytes[0] & 0x0Fu ) << 12 ) | ( ( aBytes[1] & 0x3Fu ) << 6 ) | ( aBytes[2] & 0x3Fu );
        default:
            return ( ( aBytes[0] & 0x07u ) << 18 ) | ( ( aBytes[1] & 0x3Fu ) << 12 ) |
                   ( ( aBytes[2] & 0x3Fu ) << 6 ) | ( aBytes[3] & 0x3Fu );
    }
}

/* UTF-16 (2 or 4 bytes) or UTF-32 (4 bytes) of a code point, native byte order. */
inline stlInt64 dtsUcsToUnicode( dtlUnicodeEncoding aUniEncoding, stlUInt32 aUcs, stlUInt8 * aBytes )
{
    stlUInt16 sUnits[2];

    if( aUniEncoding == DTL_UNICODE_UTF32 )
    {
        memcpy( aBytes, &aUcs, 4 );
        return 4;
    }
    if( aUcs >= 0x10000 )
    {
        sUnits[0] = (stlUInt16)( 0xD800 + ( ( aUcs - 0x10000 ) >> 10 ) );
        sUnits[1] = (stlUInt16)( 0xDC00 + ( ( aUcs - 0x10000 ) & 0x3FF ) );
        memcpy( aBytes, sUnits, 4 );
        return 4;
    }
    sUnits[0] = (stlUInt16)aUcs;
    memcpy( aBytes, sUnits, 2 );
    return 2;
}

/*
 * One UTF-16 or UTF-32 character from a source of whole units: its code
 * point and its size.  A high surrogate needs a low one after it.
 */
inline stlStatus dtsReadUnicode( dtlUnicodeEncoding   aUniEncoding,
                                 const stlUInt8     * aSource,
                                 stlInt64             aAvailable,
                                 stlUInt32          * aUcs,
                                 stlInt64           * aSourceLength,
                                 stlErrorStack      * aErrorStack )
{
    stlUInt16 sHigh;
    stlUInt16 sLow;

    if( aUniEncoding == DTL_UNICODE_UTF32 )
    {
        memcpy( aUcs, aSource, 4 );
        *aSourceLength = 4;
        return STL_SUCCESS;
    }

    memcpy( &sHigh, aSource, 2 );
    if( ( sHigh >= 0xD800 ) && ( sHigh <= 0xDBFF ) )
    {
        if( aAvailable < 4 )
        {
            return dtsPushInvalid( aErrorStack );
        }
        memcpy( &sLow, aSource + 2, 2 );
        if( ( sLow < 0xDC00 ) || ( sLow > 0xDFFF ) )
        {
            return dtsPushInvalid( aErrorStack );
        }
        *aUcs = 0x10000 + ( ( (stlUInt32)sHigh - 0xD800 ) << 10 ) + ( (stlUInt32)sLow - 0xDC00 );
        *aSourceLength = 4;
        return STL_SUCCESS;
    }
    *aUcs = sHigh;
    *aSourceLength = 2;
    return STL_SUCCESS;
}

/*
 * Mapping tables, one pair per set that needs them
 */
template <dtlCharacterSetID SET> struct dtsMapTraits;

template <> struct dtsMapTraits<DTL_UHC>
{
    static constexpr stlUInt32 TO_UTF8_MODULUS   = DTS_UHC_UTF8_MODULUS;
    static constexpr stlUInt32 FROM_UTF8_MODULUS = DTS_UTF8_UHC_MODULUS;
};

template <> struct dtsMapTraits<DTL_GB18030>
{
    static constexpr stlUInt32 TO_UTF8_MODULUS   = DTS_GB18030_UTF8_MODULUS;
    static constexpr stlUInt32 FROM_UTF8_MODULUS = DTS_UTF8_GB18030_MODULUS;
};

struct dtsTables
{
    const stlUInt32 * mToUtf8;      /* set -> UTF-8 */
    const stlUInt32 * mFromUtf8;    /* UTF-8 -> set */
};

/* The set's tables, loading its library when they are not there yet. */
inline stlStatus dtsGetTables( dtlCharacterSetID aCharacterSet, dtsTables * aTables, stlErrorStack * aErrorStack )
{
    aTables->mToUtf8 = __atomic_load_n( &dtsMbUTF8ConversionHashList[aCharacterSet], __ATOMIC_ACQUIRE );
    aTables->mFromUtf8 = __atomic_load_n( &dtsUTF8MbConversionHashList[aCharacterSet], __ATOMIC_ACQUIRE );
    if( ( aTables->mToUtf8 == NULL ) || ( aTables->mFromUtf8 == NULL ) )
    {
        STL_TRY( dtsOpenConversionLibrary( aCharacterSet, aErrorStack ) == STL_SUCCESS );
        aTables->mToUtf8 = __atomic_load_n( &dtsMbUTF8ConversionHashList[aCharacterSet], __ATOMIC_ACQUIRE );
        aTables->mFromUtf8 = __atomic_load_n( &dtsUTF8MbConversionHashList[aCharacterSet], __ATOMIC_ACQUIRE );
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Set character key -> UTF-8 key, 0 when it has none. */
template <dtlCharacterSetID SET>
inline stlUInt32 dtsMapToUtf8( const dtsTables * aTables, stlUInt32 aKey )
{
    stlUInt32 sEntry = aTables->mToUtf8[aKey % dtsMapTraits<SET>::TO_UTF8_MODULUS];

    if( ( sEntry == 0 ) || ( aTables->mFromUtf8[sEntry % dtsMapTraits<SET>::FROM_UTF8_MODULUS] != aKey ) )
    {
        return 0;
    }
    return sEntry;
}

/* UTF-8 key -> set character key, 0 when it has none. */
template <dtlCharacterSetID SET>
inline stlUInt32 dtsMapFromUtf8( const dtsTables * aTables, stlUInt32 aKey )
{
    stlUInt32 sEntry = aTables->mFromUtf8[aKey % dtsMapTraits<SET>::FROM_UTF8_MODULUS];

    if( ( sEntry == 0 ) || ( aTables->mToUtf8[sEntry % dtsMapTraits<SET>::TO_UTF8_MODULUS] != aKey ) )
    {
        return 0;
    }
    return sEntry;
}

/*
 * The bytes of a nonzero entry as a character of the target set; 0 when the
 * entry has a shape that set cannot have (the library is then wrong).
 */
inline stlInt64 dtsUtf8EntryBytes( stlUInt32 aEntry, stlUInt8 * aBytes )
{
    stlInt64 sLength = ( aEntry >= 0x01000000 ) ? 4 : ( aEntry >= 0x10000 ) ? 3 : ( aEntry >= 0x100 ) ? 2 : 1;

    dtsEntryBytes( aEntry, sLength, aBytes );
    return ( dtsUtf8CharLength( aBytes, sLength ) == sLength ) ? sLength : 0;
}

inline stlInt64 dtsUhcEntryBytes( stlUInt32 aEntry, stlUInt8 * aBytes )
{
    stlInt64 sLength = ( aEntry >= 0x100 ) ? 2 : 1;

    if( aEntry >= 0x10000 )
    {
        return 0;
    }
    dtsEntryBytes( aEntry, sLength, aBytes );
    return ( dtsUhcCharLength( aBytes, sLength ) == sLength ) ? sLength : 0;
}

inline stlInt64 dtsGb18030EntryBytes( stlUInt32 aEntry, stlUInt8 * aBytes )
{
    stlInt64 sLength = ( aEntry >= 0x01000000 ) ? 4 : ( aEntry >= 0x100 ) ? 2 : 1;

    if( ( aEntry >= 0x10000 ) && ( aEntry < 0x01000000 ) )
    {
        return 0;
    }
    dtsEntryBytes( aEntry, sLength, aBytes );
    return ( dtsGb18030CharLength( aBytes, sLength ) == sLength ) ? sLength : 0;
}

template <dtlCharacterSetID SET>
inline stlInt64 dtsSetEntryBytes( stlUInt32 aEntry, stlUInt8 * aBytes )
{
    if constexpr( SET == DTL_UHC )
    {
        return dtsUhcEntryBytes( aEntry, aBytes );
    }
    return dtsGb18030EntryBytes( aEntry, aBytes );
}

/* Length of the multibyte character at aBytes (lead 0x80 or more), 0 when invalid or cut. */
template <dtlCharacterSetID SET>
inline stlInt64 dtsSetCharLength( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    if constexpr( SET == DTL_UHC )
    {
        return dtsUhcCharLength( aBytes, aAvailable );
    }
    return dtsGb18030CharLength( aBytes, aAvailable );
}

/*
 * One multibyte character of SET (lead 0x80 or more) as UTF-8 into aBytes
 * ("?" when it has no counterpart); its source length in aSourceLength.
 */
template <dtlCharacterSetID SET>
inline stlStatus dtsSetCharToUtf8( const dtsTables  * aTables,
                                   const stlUInt8   * aSource,
                                   stlInt64           aAvailable,
                                   stlUInt8         * aBytes,
                                   stlInt64         * aLength,
                                   stlInt64         * aSourceLength,
                                   const stlChar    * aFuncName,
                                   stlErrorStack    * aErrorStack )
{
    stlInt64  sLength = dtsSetCharLength<SET>( aSource, STL_MIN( aAvailable, (stlInt64)4 ) );
    stlUInt32 sEntry;

    if( sLength == 0 )
    {
        return dtsPushInvalid( aErrorStack );
    }
    *aSourceLength = sLength;

    sEntry = dtsMapToUtf8<SET>( aTables, dtsBigEndianKey( aSource, sLength ) );
    if( sEntry == 0 )
    {
        aBytes[0] = DTS_REPLACEMENT_CHARACTER;
        *aLength = 1;
        return STL_SUCCESS;
    }
    *aLength = dtsUtf8EntryBytes( sEntry, aBytes );
    if( *aLength == 0 )
    {
        return dtsPushInternal( aFuncName, NULL, aErrorStack );
    }
    return STL_SUCCESS;
}

/*
 * One valid multibyte UTF-8 character (key of aLength bytes) as a
 * character of SET into aBytes ("?" when it has no counterpart).
 */
template <dtlCharacterSetID SET>
inline stlStatus dtsUtf8CharToSet( const dtsTables  * aTables,
                                   stlUInt32          aKey,
                                   stlUInt8         * aBytes,
                                   stlInt64         * aLength,
                                   const stlChar    * aFuncName,
                                   stlErrorStack    * aErrorStack )
{
    stlUInt32 sEntry = dtsMapFromUtf8<SET>( aTables, aKey );

    if( sEntry == 0 )
    {
        aBytes[0] = DTS_REPLACEMENT_CHARACTER;
        *aLength = 1;
        return STL_SUCCESS;
    }
    *aLength = dtsSetEntryBytes<SET>( sEntry, aBytes );
    if( *aLength == 0 )
    {
        return dtsPushInternal( aFuncName, NULL, aErrorStack );
    }
    return STL_SUCCESS;
}

/*
 * UHC or GB18030 -> UTF8
 */
template <dtlCharacterSetID SET>
stlStatus dtsConvertSetToUtf8( const stlChar * aSource,
                               stlInt64        aSourceLength,
                               stlChar       * aDest,
                               stlInt64        aDestSize,
                               stlInt64      * aSourceOffset,
                               stlInt64      * aTotalLength,
                               const stlChar * aFuncName,
                               stlErrorStack * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables;
    dtsSink          sSink;
    stlUInt8         sBytes[4];
    stlInt64         sLength;
    stlInt64         sSourceLength;
    stlInt64         sPos = 0;

    STL_TRY( dtsGetTables( SET, &sTables, aErrorStack ) == STL_SUCCESS );
    dtsInitSink( &sSink, aDest, aDestSize );

    while( sPos < aSourceLength )
    {
        if( sSource[sPos] < 0x80 )
        {
            dtsPutByte( &sSink, sSource[sPos], 1 );
            sPos++;
            continue;
        }
        STL_TRY( dtsSetCharToUtf8<SET>( &sTables, sSource + sPos, aSourceLength - sPos, sBytes, &sLength,
                                        &sSourceLength, aFuncName, aErrorStack ) == STL_SUCCESS );
        dtsPutBytes( &sSink, sBytes, sLength, sSourceLength );
        sPos += sSourceLength;
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * UTF8 -> UHC or GB18030
 */
template <dtlCharacterSetID SET>
stlStatus dtsConvertUtf8ToSet( const stlChar * aSource,
                               stlInt64        aSourceLength,
                               stlChar       * aDest,
                               stlInt64        aDestSize,
                               stlInt64      * aSourceOffset,
                               stlInt64      * aTotalLength,
                               const stlChar * aFuncName,
                               stlErrorStack * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables;
    dtsSink          sSink;
    stlUInt8         sBytes[4];
    stlInt64         sLength;
    stlInt64         sSourceLength;
    stlInt64         sPos = 0;

    STL_TRY( dtsGetTables( SET, &sTables, aErrorStack ) == STL_SUCCESS );
    dtsInitSink( &sSink, aDest, aDestSize );

    while( sPos < aSourceLength )
    {
        if( sSource[sPos] < 0x80 )
        {
            dtsPutByte( &sSink, sSource[sPos], 1 );
            sPos++;
            continue;
        }
        sSourceLength = dtsUtf8CharLength( sSource + sPos, aSourceLength - sPos );
        STL_TRY_THROW( sSourceLength > 0, RAMP_ERR_INVALID );
        STL_TRY( dtsUtf8CharToSet<SET>( &sTables, dtsBigEndianKey( sSource + sPos, sSourceLength ), sBytes,
                                        &sLength, aFuncName, aErrorStack ) == STL_SUCCESS );
        dtsPutBytes( &sSink, sBytes, sLength, sSourceLength );
        sPos += sSourceLength;
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * UHC or GB18030 -> UTF-16 or UTF-32
 */
template <dtlCharacterSetID SET>
stlStatus dtsConvertSetToUnicode( dtlUnicodeEncoding   aUniEncoding,
                                  const stlChar      * aSource,
                                  stlInt64             aSourceLength,
                                  void               * aDest,
                                  stlInt64             aDestSize,
                                  stlInt64           * aSourceOffset,
                                  stlInt64           * aTotalLength,
                                  const stlChar      * aFuncName,
                                  stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables;
    dtsSink          sSink;
    stlUInt8         sBytes[4];
    stlUInt8         sUnits[4];
    stlInt64         sLength;
    stlInt64         sSourceLength;
    stlInt64         sPos = 0;

    STL_TRY( dtsGetTables( SET, &sTables, aErrorStack ) == STL_SUCCESS );
    dtsInitSink( &sSink, aDest, aDestSize );

    while( sPos < aSourceLength )
    {
        if( sSource[sPos] < 0x80 )
        {
            sBytes[0] = sSource[sPos];
            sLength = 1;
            sSourceLength = 1;
        }
        else
        {
            STL_TRY( dtsSetCharToUtf8<SET>( &sTables, sSource + sPos, aSourceLength - sPos, sBytes, &sLength,
                                            &sSourceLength, aFuncName, aErrorStack ) == STL_SUCCESS );
        }
        dtsPutBytes( &sSink, sUnits, dtsUcsToUnicode( aUniEncoding, dtsUtf8ToUcs( sBytes, sLength ), sUnits ),
                     sSourceLength );
        sPos += sSourceLength;
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Multibyte set -> SQL_ASCII: a character of two or more bytes becomes one
 * "?"; its length comes from the set's lead rule and a last character cut
 * by the end still gives one "?".
 */
stlStatus dtsConvertMbToAscii( dtlCharacterSetID aSourceSet,
                               const stlChar   * aSource,
                               stlInt64          aSourceLength,
                               stlChar         * aDest,
                               stlInt64          aDestSize,
                               stlInt64        * aSourceOffset,
                               stlInt64        * aTotalLength,
                               stlErrorStack   * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsSink          sSink;
    stlInt64         sPos = 0;
    stlInt64         sLeft;
    stlInt64         sLength;
    stlInt8          sCharLength;

    dtsInitSink( &sSink, aDest, aDestSize );

    while( sPos < aSourceLength )
    {
        if( sSource[sPos] < 0x80 )
        {
            dtsPutByte( &sSink, ( sSource[sPos] == 0 ) ? DTS_REPLACEMENT_CHARACTER : sSource[sPos], 1 );
            sPos++;
            continue;
        }

        sLeft = aSourceLength - sPos;
        if( aSourceSet == DTL_GB18030 )
        {
            /* the structure needs the trail bytes; none past the end is read */
            sLength = dtsGb18030CharLength( sSource + sPos, STL_MIN( sLeft, (stlInt64)4 ) );
            if( sLength == 0 )
            {
                STL_TRY_THROW( dtsGb18030IsCutCharacter( sSource + sPos, sLeft ), RAMP_ERR_INVALID );
                sLength = sLeft;
            }
        }
        else
        {
            STL_TRY( dtsGetMbLengthFuncList[aSourceSet]( aSource + sPos, &sCharLength, aErrorStack )
                     == STL_SUCCESS );
            sLength = STL_MIN( (stlInt64)sCharLength, sLeft );
        }

        dtsPutByte( &sSink, DTS_REPLACEMENT_CHARACTER, sLength );
        sPos += sLength;
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/* SQL_ASCII -> any multibyte set: every byte one character, NUL and bytes of 0x80 or more "?". */
void dtsConvertAsciiToMb( const stlChar * aSource,
                          stlInt64        aSourceLength,
                          stlChar       * aDest,
                          stlInt64        aDestSize,
                          stlInt64      * aSourceOffset,
                          stlInt64      * aTotalLength )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsSink          sSink;
    stlInt64         i;

    dtsInitSink( &sSink, aDest, aDestSize );
    for( i = 0; i < aSourceLength; i++ )
    {
        dtsPutByte( &sSink, ( ( sSource[i] == 0 ) || ( sSource[i] >= 0x80 ) ) ? DTS_REPLACEMENT_CHARACTER
                                                                                : sSource[i], 1 );
    }
    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
}

/* UTF-8 -> UTF-16 or UTF-32 for an encoding the caller has checked. */
stlStatus dtsConvertUtf8ToUnicode( dtlUnicodeEncoding   aUniEncoding,
                                   const stlChar      * aSource,
                                   stlInt64             aSourceLength,
                                   void               * aDest,
                                   stlInt64             aDestSize,
                                   stlInt64           * aSourceOffset,
                                   stlInt64           * aTotalLength,
                                   stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsSink          sSink;
    stlUInt8         sUnits[4];
    stlInt64         sLength;
    stlInt64         sPos = 0;

    dtsInitSink( &sSink, aDest, aDestSize );
    while( sPos < aSourceLength )
    {
        sLength = dtsUtf8CharLength( sSource + sPos, aSourceLength - sPos );
        STL_TRY_THROW( sLength > 0, RAMP_ERR_INVALID );
        dtsPutBytes( &sSink, sUnits, dtsUcsToUnicode( aUniEncoding, dtsUtf8ToUcs( sSource + sPos, sLength ), sUnits ),
                     sLength );
        sPos += sLength;
    }
    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * UTF-16 or UTF-32 -> SQL_ASCII, UTF8, UHC or GB18030.  Encoding 0 (UTF-8)
 * has no one-character function here (12001); others are refused before
 * they index the table of those functions.
 */
template <dtlCharacterSetID SET>
stlStatus dtsConvertUnicodeToMb( dtlUnicodeEncoding   aUniEncoding,
                                 const void         * aSource,
                                 stlInt64             aSourceLength,
                                 stlChar            * aDest,
                                 stlInt64             aDestSize,
                                 stlInt64           * aSourceOffset,
                                 stlInt64           * aTotalLength,
                                 const stlChar      * aFuncName,
                                 stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables = { NULL, NULL };
    dtsSink          sSink;
    stlUInt8         sUtf8[4];
    stlUInt8         sBytes[4];
    stlUInt32        sUcs;
    stlInt64         sUtf8Length;
    stlInt64         sLength;
    stlInt64         sSourceLength;
    stlInt64         sUnitSize;
    stlInt64         sPos = 0;

    STL_TRY_THROW( aUniEncoding != DTS_UNICODE_FORM_UTF8, RAMP_ERR_NOT_APPLICABLE );
    STL_TRY_THROW( dtsIsUnicodeEncoding( aUniEncoding ) == STL_TRUE, RAMP_ERR_ENCODING );

    sUnitSize = ( aUniEncoding == DTL_UNICODE_UTF16 ) ? 2 : 4;
    STL_TRY_THROW( ( aSourceLength % sUnitSize ) == 0, RAMP_ERR_INVALID );

    if constexpr( ( SET == DTL_UHC ) || ( SET == DTL_GB18030 ) )
    {
        STL_TRY( dtsGetTables( SET, &sTables, aErrorStack ) == STL_SUCCESS );
    }
    dtsInitSink( &sSink, aDest, aDestSize );

    while( sPos < aSourceLength )
    {
        STL_TRY( dtsReadUnicode( aUniEncoding, sSource + sPos, aSourceLength - sPos, &sUcs, &sSourceLength,
                                 aErrorStack ) == STL_SUCCESS );
        sUtf8Length = dtsUcsToUtf8( sUcs, sUtf8 );

        if constexpr( SET == DTL_SQL_ASCII )
        {
            /* no validation: anything but a plain ASCII byte is "?" */
            dtsPutByte( &sSink, ( ( sUtf8[0] == 0 ) || ( sUtf8[0] >= 0x80 ) ) ? DTS_REPLACEMENT_CHARACTER
                                                                                : sUtf8[0], sSourceLength );
        }
        else
        {
            /* lone surrogates and values above U+10FFFF are not characters */
            STL_TRY_THROW( dtsUtf8CharLength( sUtf8, sUtf8Length ) == sUtf8Length, RAMP_ERR_INVALID );

            if constexpr( SET == DTL_UTF8 )
            {
                dtsPutBytes( &sSink, sUtf8, sUtf8Length, sSourceLength );
            }
            else if( sUtf8Length == 1 )
            {
                dtsPutBytes( &sSink, sUtf8, sUtf8Length, sSourceLength );
            }
            else
            {
                STL_TRY( dtsUtf8CharToSet<SET>( &sTables, dtsBigEndianKey( sUtf8, sUtf8Length ), sBytes, &sLength,
                                                aFuncName, aErrorStack ) == STL_SUCCESS );
                dtsPutBytes( &sSink, sBytes, sLength, sSourceLength );
            }
        }
        sPos += sSourceLength;
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_APPLICABLE )
    {
        (void)dtsPushNotApplicable( "dtsUnicodeConversionNotApplicable()", aErrorStack );
    }

    STL_CATCH( RAMP_ERR_ENCODING )
    {
        (void)dtsPushInternal( aFuncName, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_INVALID )
    {
        (void)dtsPushInvalid( aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

} // namespace

/*
 * Whole-text conversions between the sets
 */
static stlStatus dtsConversionNotApplicable( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest,
                                             stlInt64 aDestSize, stlInt64 * aSourceOffset,
                                             stlInt64 * aTotalLength, stlErrorStack * aErrorStack )
{
    (void)aSource; (void)aSourceLength; (void)aDest; (void)aDestSize; (void)aSourceOffset; (void)aTotalLength;
    return dtsPushNotApplicable( "dtsConversionNotApplicable()", aErrorStack );
}

#define DTS_DEFINE_MB_CONVERSION( aName )                                                                  \
    static stlStatus aName( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest,              \
                            stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,        \
                            stlErrorStack * aErrorStack )

DTS_DEFINE_MB_CONVERSION( dtsConversionAsciiToUtf8 )
{
    (void)aErrorStack;
    dtsConvertAsciiToMb( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength );
    return STL_SUCCESS;
}

DTS_DEFINE_MB_CONVERSION( dtsConversionAsciiToUhc )
{
    (void)aErrorStack;
    dtsConvertAsciiToMb( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength );
    return STL_SUCCESS;
}

DTS_DEFINE_MB_CONVERSION( dtsConversionAsciiToGb18030 )
{
    (void)aErrorStack;
    dtsConvertAsciiToMb( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength );
    return STL_SUCCESS;
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUtf8ToAscii )
{
    return dtsConvertMbToAscii( DTL_UTF8, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUhcToAscii )
{
    return dtsConvertMbToAscii( DTL_UHC, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionGb18030ToAscii )
{
    return dtsConvertMbToAscii( DTL_GB18030, aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                aTotalLength, aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUtf8ToUhc )
{
    return dtsConvertUtf8ToSet<DTL_UHC>( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                         "dtsConversionUtf8ToUhc()", aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUtf8ToGb18030 )
{
    return dtsConvertUtf8ToSet<DTL_GB18030>( aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                             aTotalLength, "dtsConversionUtf8ToGb18030()", aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUhcToUtf8 )
{
    return dtsConvertSetToUtf8<DTL_UHC>( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                         "dtsConversionUhcToUtf8()", aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionGb18030ToUtf8 )
{
    return dtsConvertSetToUtf8<DTL_GB18030>( aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                             aTotalLength, "dtsConversionGb18030ToUtf8()", aErrorStack );
}

const dtsMbConversionFunc dtsMbConversionFuncList[DTL_CHARACTERSET_MAX * DTL_CHARACTERSET_MAX] =
{
    /* from SQL_ASCII */
    dtsConversionNotApplicable, dtsConversionAsciiToUtf8, dtsConversionAsciiToUhc, dtsConversionAsciiToGb18030,
    /* from UTF8 */
    dtsConversionUtf8ToAscii, dtsConversionNotApplicable, dtsConversionUtf8ToUhc, dtsConversionUtf8ToGb18030,
    /* from UHC */
    dtsConversionUhcToAscii, dtsConversionUhcToUtf8, dtsConversionNotApplicable, dtsConversionNotApplicable,
    /* from GB18030 */
    dtsConversionGb18030ToAscii, dtsConversionGb18030ToUtf8, dtsConversionNotApplicable, dtsConversionNotApplicable
};

/*
 * Into UTF-16 or UTF-32
 */
#define DTS_DEFINE_MB_TO_UNICODE( aName )                                                                  \
    static stlStatus aName( dtlUnicodeEncoding aUniEncoding, const stlChar * aSource,                      \
                            stlInt64 aSourceLength, void * aDest, stlInt64 aDestSize,                      \
                            stlInt64 * aSourceOffset, stlInt64 * aTotalLength, stlErrorStack * aErrorStack )

#define DTS_DEFINE_FIXED_TO_UNICODE( aName )                                                               \
    static stlStatus aName( const stlChar * aSource, stlInt64 aSourceLength, void * aDest,                 \
                            stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,        \
                            stlErrorStack * aErrorStack )

/* Every byte one unit, stored only whole; encoding 1 is UTF-16, any other UTF-32. */
DTS_DEFINE_MB_TO_UNICODE( dtsConversionAsciiToUnicode )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtlUnicodeEncoding sEncoding = ( aUniEncoding == DTL_UNICODE_UTF16 ) ? DTL_UNICODE_UTF16 : DTL_UNICODE_UTF32;
    dtsSink          sSink;
    stlUInt8         sUnit[4];
    stlInt64         i;

    (void)aErrorStack;
    dtsInitSink( &sSink, aDest, aDestSize );
    for( i = 0; i < aSourceLength; i++ )
    {
        dtsPutBytes( &sSink, sUnit,
                     dtsUcsToUnicode( sEncoding, ( ( sSource[i] == 0 ) || ( sSource[i] >= 0x80 ) )
                                                 ? DTS_REPLACEMENT_CHARACTER : sSource[i], sUnit ), 1 );
    }
    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;
}

DTS_DEFINE_MB_TO_UNICODE( dtsConversionUtf8ToUnicode )
{
    if( dtsIsUnicodeEncoding( aUniEncoding ) == STL_FALSE )
    {
        return dtsPushInternal( "dtsConversionUtf8ToUnicode()", NULL, aErrorStack );
    }
    return dtsConvertUtf8ToUnicode( aUniEncoding, aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                    aTotalLength, aErrorStack );
}

stlStatus dtsConversionUtf8ToUtf16( const stlChar * aSource, stlInt64 aSourceLength, void * aDest,
                                    stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                    stlErrorStack * aErrorStack )
{
    return dtsConvertUtf8ToUnicode( DTL_UNICODE_UTF16, aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                    aTotalLength, aErrorStack );
}

stlStatus dtsConversionUtf8ToUtf32( const stlChar * aSource, stlInt64 aSourceLength, void * aDest,
                                    stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                    stlErrorStack * aErrorStack )
{
    return dtsConvertUtf8ToUnicode( DTL_UNICODE_UTF32, aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                    aTotalLength, aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionUhcToUtf16 )
{
    return dtsConvertSetToUnicode<DTL_UHC>( DTL_UNICODE_UTF16, aSource, aSourceLength, aDest, aDestSize,
                                            aSourceOffset, aTotalLength, "dtsConversionUhcToUtf16()", aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionUhcToUtf32 )
{
    return dtsConvertSetToUnicode<DTL_UHC>( DTL_UNICODE_UTF32, aSource, aSourceLength, aDest, aDestSize,
                                            aSourceOffset, aTotalLength, "dtsConversionUhcToUtf32()", aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionGb18030ToUtf16 )
{
    return dtsConvertSetToUnicode<DTL_GB18030>( DTL_UNICODE_UTF16, aSource, aSourceLength, aDest, aDestSize,
                                                aSourceOffset, aTotalLength, "dtsConversionGb18030ToUtf16()",
                                                aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionGb18030ToUtf32 )
{
    return dtsConvertSetToUnicode<DTL_GB18030>( DTL_UNICODE_UTF32, aSource, aSourceLength, aDest, aDestSize,
                                                aSourceOffset, aTotalLength, "dtsConversionGb18030ToUtf32()",
                                                aErrorStack );
}

DTS_DEFINE_MB_TO_UNICODE( dtsConversionUhcToUnicode )
{
    switch( aUniEncoding )
    {
        case DTL_UNICODE_UTF16:
            return dtsConversionUhcToUtf16( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                            aErrorStack );
        case DTL_UNICODE_UTF32:
            return dtsConversionUhcToUtf32( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength,
                                            aErrorStack );
        default:
            return dtsPushInternal( "dtsConversionUhcToUnicode()", NULL, aErrorStack );
    }
}

DTS_DEFINE_MB_TO_UNICODE( dtsConversionGb18030ToUnicode )
{
    switch( aUniEncoding )
    {
        case DTL_UNICODE_UTF16:
            return dtsConversionGb18030ToUtf16( aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                                aTotalLength, aErrorStack );
        case DTL_UNICODE_UTF32:
            return dtsConversionGb18030ToUtf32( aSource, aSourceLength, aDest, aDestSize, aSourceOffset,
                                                aTotalLength, aErrorStack );
        default:
            return dtsPushInternal( "dtsConversionGb18030ToUnicode()", NULL, aErrorStack );
    }
}

const dtsMbToUnicodeConversionFunc dtsMbToUnicodeConversionFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsConversionAsciiToUnicode, dtsConversionUtf8ToUnicode, dtsConversionUhcToUnicode,
    dtsConversionGb18030ToUnicode
};

/*
 * Out of UTF-16 or UTF-32
 */
#define DTS_DEFINE_UNICODE_TO_MB( aName )                                                                  \
    static stlStatus aName( dtlUnicodeEncoding aUniEncoding, const void * aSource, stlInt64 aSourceLength, \
                            stlChar * aDest, stlInt64 aDestSize, stlInt64 * aSourceOffset,                 \
                            stlInt64 * aTotalLength, stlErrorStack * aErrorStack )

DTS_DEFINE_UNICODE_TO_MB( dtsConversionUnicodeToAscii )
{
    return dtsConvertUnicodeToMb<DTL_SQL_ASCII>( aUniEncoding, aSource, aSourceLength, aDest, aDestSize,
                                                 aSourceOffset, aTotalLength, "dtsConversionUnicodeToAscii()",
                                                 aErrorStack );
}

DTS_DEFINE_UNICODE_TO_MB( dtsConversionUnicodeToUtf8 )
{
    return dtsConvertUnicodeToMb<DTL_UTF8>( aUniEncoding, aSource, aSourceLength, aDest, aDestSize,
                                            aSourceOffset, aTotalLength, "dtsConversionUnicodeToUtf8()",
                                            aErrorStack );
}

DTS_DEFINE_UNICODE_TO_MB( dtsConversionUnicodeToUhc )
{
    return dtsConvertUnicodeToMb<DTL_UHC>( aUniEncoding, aSource, aSourceLength, aDest, aDestSize,
                                           aSourceOffset, aTotalLength, "dtsConversionUnicodeToUhc()",
                                           aErrorStack );
}

DTS_DEFINE_UNICODE_TO_MB( dtsConversionUnicodeToGb18030 )
{
    return dtsConvertUnicodeToMb<DTL_GB18030>( aUniEncoding, aSource, aSourceLength, aDest, aDestSize,
                                               aSourceOffset, aTotalLength, "dtsConversionUnicodeToGb18030()",
                                               aErrorStack );
}

stlStatus dtsUnicodeToMbConversionNotApplicable( dtlUnicodeEncoding aUniEncoding, const void * aSource,
                                                 stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                                                 stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                                 stlErrorStack * aErrorStack )
{
    (void)aUniEncoding; (void)aSource; (void)aSourceLength; (void)aDest; (void)aDestSize;
    (void)aSourceOffset; (void)aTotalLength;
    return dtsPushNotApplicable( "dtsUnicodeToMbConversionNotApplicable()", aErrorStack );
}

const dtsUnicodeToMbConversionFunc dtsUnicodeToMbConversionFuncList[DTL_CHARACTERSET_MAX] =
{
    dtsConversionUnicodeToAscii, dtsConversionUnicodeToUtf8, dtsConversionUnicodeToUhc,
    dtsConversionUnicodeToGb18030
};

/*
 * One character between Unicode forms (0 UTF-8, 1 UTF-16, 2 UTF-32)
 */
static stlStatus dtsUtf8ToUnicodeChar( dtlUnicodeEncoding aUniEncoding, const void * aSource,
                                       stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                                       stlInt64 * aSourceLength, stlInt64 * aDestLength,
                                       stlErrorStack * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    stlUInt8         sUnits[4];
    stlInt64         sLength;
    stlInt64         sNeeded;

    sLength = ( aAvailableLength >= 1 ) ? dtsUtf8LeadLength( sSource[0] ) : 0;
    if( ( sLength == 0 ) || ( sLength > aAvailableLength ) )
    {
        return dtsPushInvalid( aErrorStack );
    }
    sNeeded = dtsUcsToUnicode( aUniEncoding, dtsUtf8ToUcs( sSource, sLength ), sUnits );
    *aDestLength = sNeeded;
    /* whole units only */
    if( ( aDest == NULL ) || ( sNeeded > ( aDestSize - aDestSize % ( ( aUniEncoding == DTL_UNICODE_UTF16 ) ? 2 : 4 ) ) ) )
    {
        *aSourceLength = 0;
        return STL_SUCCESS;
    }
    memcpy( aDest, sUnits, sNeeded );
    *aSourceLength = sLength;
    return STL_SUCCESS;
}

stlStatus dtsUtf8ToUtf16( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack )
{
    return dtsUtf8ToUnicodeChar( DTL_UNICODE_UTF16, aSource, aAvailableLength, aDest, aDestSize, aSourceLength,
                                 aDestLength, aErrorStack );
}

stlStatus dtsUtf8ToUtf32( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack )
{
    return dtsUtf8ToUnicodeChar( DTL_UNICODE_UTF32, aSource, aAvailableLength, aDest, aDestSize, aSourceLength,
                                 aDestLength, aErrorStack );
}

/* Consumed is 2 or 4 whether or not the output fits. */
stlStatus dtsUtf16ToUtf8( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack )
{
    stlUInt8  sBytes[4];
    stlUInt32 sUcs;
    stlInt64  sLength;
    stlInt64  sNeeded;

    if( aAvailableLength < 2 )
    {
        return dtsPushInvalid( aErrorStack );
    }
    STL_TRY( dtsReadUnicode( DTL_UNICODE_UTF16, (const stlUInt8 *)aSource, aAvailableLength, &sUcs, &sLength,
                             aErrorStack ) == STL_SUCCESS );
    sNeeded = dtsUcsToUtf8( sUcs, sBytes );
    if( ( aDest != NULL ) && ( sNeeded <= aDestSize ) )
    {
        memcpy( aDest, sBytes, sNeeded );
    }
    *aSourceLength = sLength;
    *aDestLength = sNeeded;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtsUtf32ToUtf8( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack )
{
    stlUInt8  sBytes[4];
    stlUInt32 sUcs;
    stlInt64  sNeeded;

    if( aAvailableLength < 4 )
    {
        return dtsPushInvalid( aErrorStack );
    }
    memcpy( &sUcs, aSource, 4 );
    sNeeded = dtsUcsToUtf8( sUcs, sBytes );
    *aDestLength = sNeeded;
    if( ( aDest == NULL ) || ( sNeeded > aDestSize ) )
    {
        *aSourceLength = 0;
        return STL_SUCCESS;
    }
    memcpy( aDest, sBytes, sNeeded );
    *aSourceLength = 4;
    return STL_SUCCESS;
}

static stlStatus dtsUnicodeConversionNotApplicable( const void * aSource, stlInt64 aAvailableLength,
                                                    void * aDest, stlInt64 aDestSize, stlInt64 * aSourceLength,
                                                    stlInt64 * aDestLength, stlErrorStack * aErrorStack )
{
    (void)aSource; (void)aAvailableLength; (void)aDest; (void)aDestSize; (void)aSourceLength; (void)aDestLength;
    return dtsPushNotApplicable( "dtsUnicodeConversionNotApplicable()", aErrorStack );
}

const dtsUnicodeConversionFunc dtsUnicodeConversionFuncList[DTS_UNICODE_FORM_MAX * DTS_UNICODE_FORM_MAX] =
{
    /* from UTF-8 */
    dtsUnicodeConversionNotApplicable, dtsUtf8ToUtf16, dtsUtf8ToUtf32,
    /* from UTF-16 */
    dtsUtf16ToUtf8, dtsUnicodeConversionNotApplicable, dtsUnicodeConversionNotApplicable,
    /* from UTF-32 */
    dtsUtf32ToUtf8, dtsUnicodeConversionNotApplicable, dtsUnicodeConversionNotApplicable
};

/*
 * Byte copies with the SQL_ASCII rule
 */
void dtsAsciiToMic( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                    stlInt64 * aSourceOffset, stlInt64 * aTotalLength )
{
    dtsConvertAsciiToMb( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength );
}

void dtsMicToAscii( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                    stlInt64 * aSourceOffset, stlInt64 * aTotalLength )
{
    dtsConvertAsciiToMb( aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength );
}

/*
 * Conversion libraries
 */

/* A table must have an entry for every key modulo its modulus. */
static stlStatus dtsCheckTableSize( const void    * aTable,
                                    const stlChar * aSymbolName,
                                    stlUInt32       aModulus,
                                    stlErrorStack * aErrorStack )
{
    Dl_info            sInfo;
    const ElfW(Sym)  * sSymbol = NULL;
    stlChar            sDetail[128];

    if( ( dladdr1( aTable, &sInfo, (void **)&sSymbol, RTLD_DL_SYMENT ) != 0 ) && ( sSymbol != NULL ) &&
        ( sSymbol->st_size / sizeof( stlUInt32 ) >= aModulus ) )
    {
        return STL_SUCCESS;
    }
    stlSnprintf( sDetail, sizeof( sDetail ), "%s has fewer than %u entries", aSymbolName, aModulus );
    return dtsPushInternal( "dtsOpenConversionLibrary()", sDetail, aErrorStack );
}

/*
 * Loads the set's library and publishes its two tables.  A failure leaves
 * the tables empty so that the next conversion tries again; a library
 * without usable tables is closed, so the next try may find another one.
 */
stlStatus dtsOpenConversionLibrary( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack )
{
    stlSpinLockGuard   sGuard( &gDtsConversionLibraryLock );
    stlChar            sHome[DTS_HOME_BUFFER_SIZE];
    stlChar            sPath[DTS_LIBRARY_PATH_SIZE];
    stlChar            sToSetName[DTS_SYMBOL_NAME_SIZE];
    stlChar            sToUtf8Name[DTS_SYMBOL_NAME_SIZE];
    stlBool            sIsFound = STL_FALSE;
    stlDsoHandle       sHandle;
    stlDsoSymHandle    sToSet = NULL;
    stlDsoSymHandle    sToUtf8 = NULL;
    stlUInt32          sToSetModulus;
    stlUInt32          sToUtf8Modulus;
    const stlChar    * sName;

    STL_TRY_THROW( ( aCharacterSet == DTL_UHC ) || ( aCharacterSet == DTL_GB18030 ), RAMP_ERR_NO_LIBRARY );

    if( ( dtsUTF8MbConversionHashList[aCharacterSet] != NULL ) &&
        ( dtsMbUTF8ConversionHashList[aCharacterSet] != NULL ) )
    {
        /* another thread loaded it meanwhile */
        return STL_SUCCESS;
    }

    sName = gDtlCharacterSetString[aCharacterSet];
    sToSetModulus = ( aCharacterSet == DTL_UHC ) ? DTS_UTF8_UHC_MODULUS : DTS_UTF8_GB18030_MODULUS;
    sToUtf8Modulus = ( aCharacterSet == DTL_UHC ) ? DTS_UHC_UTF8_MODULUS : DTS_GB18030_UTF8_MODULUS;

    if( dtsMbConversionHandleList[aCharacterSet] == NULL )
    {
        STL_TRY( stlGetEnv( sHome, sizeof( sHome ), "VELLUMBASE_HOME", &sIsFound, aErrorStack ) == STL_SUCCESS );
        if( sIsFound == STL_TRUE )
        {
            stlSnprintf( sPath, sizeof( sPath ), "%s/lib/libvellumbasecvt%s_%d.so",
                         sHome, sName, DTS_CONVERSION_LIBRARY_BITS );
        }
        else
        {
            stlSnprintf( sPath, sizeof( sPath ), "libvellumbasecvt%s_%d.so", sName, DTS_CONVERSION_LIBRARY_BITS );
        }
        STL_TRY( stlOpenLibrary( sPath, &sHandle, aErrorStack ) == STL_SUCCESS );
        dtsMbConversionHandleList[aCharacterSet] = sHandle;
    }
    sHandle = dtsMbConversionHandleList[aCharacterSet];

    stlSnprintf( sToSetName, sizeof( sToSetName ), "DTS_UTF8_%s_HASH", sName );
    stlSnprintf( sToUtf8Name, sizeof( sToUtf8Name ), "DTS_%s_UTF8_HASH", sName );

    STL_TRY_THROW( stlGetSymbol( sHandle, sToSetName, &sToSet, aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNUSABLE );
    STL_TRY_THROW( stlGetSymbol( sHandle, sToUtf8Name, &sToUtf8, aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNUSABLE );
    STL_TRY_THROW( dtsCheckTableSize( sToSet, sToSetName, sToSetModulus, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_UNUSABLE );
    STL_TRY_THROW( dtsCheckTableSize( sToUtf8, sToUtf8Name, sToUtf8Modulus, aErrorStack ) == STL_SUCCESS,
                   RAMP_ERR_UNUSABLE );

    __atomic_store_n( &dtsUTF8MbConversionHashList[aCharacterSet], (const stlUInt32 *)sToSet, __ATOMIC_RELEASE );
    __atomic_store_n( &dtsMbUTF8ConversionHashList[aCharacterSet], (const stlUInt32 *)sToUtf8, __ATOMIC_RELEASE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NO_LIBRARY )
    {
        (void)dtsPushInternal( "dtsOpenConversionLibrary()", NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_UNUSABLE )
    {
        /* nothing of it was published */
        (void)stlCloseLibrary( sHandle, aErrorStack );
        dtsMbConversionHandleList[aCharacterSet] = NULL;
    }

    STL_FINISH;

    return STL_FAILURE;
}
