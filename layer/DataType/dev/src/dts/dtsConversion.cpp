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
 * GB18030's four-byte codes of the supplementary planes are not in the
 * tables: they follow the code points by arithmetic.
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

/*
 * Per set, one bit for each code point of the basic plane whose UTF-8 key
 * the tables map there and back: the answer of the round trip, worked out
 * once when the library is loaded and published with its tables.
 */
#define DTS_BMP_BITMAP_WORDS  ( 0x10000 / 64 )

static stlUInt64 gDtsUtf8RoundTrip[DTL_CHARACTERSET_MAX][DTS_BMP_BITMAP_WORDS];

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
            /* a character's bytes: copies of a known width, not a call or a loop of bytes */
            switch( aCount )
            {
                case 2:
                    memcpy( aSink->mDest, aBytes, 2 );
                    break;
                case 4:
                    memcpy( aSink->mDest, aBytes, 4 );
                    break;
                default:
                    memcpy( aSink->mDest, aBytes, aCount );
                    break;
            }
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
 * Mapping tables, one pair per set that needs them.  The moduli of a set's tables, and from which key on a key of the set can
 * share its entry with another valid key.  All UHC keys (0x8141..0xFEFE)
 * differ modulo 32191, and so do the GB18030 two-byte keys and the
 * four-byte keys up to 0x8431A439 (the basic plane) modulo 380503: there a
 * nonzero entry is the key's own.  UTF-8 keys always can.
 */
template <dtlCharacterSetID SET> struct dtsMapTraits;

template <> struct dtsMapTraits<DTL_UHC>
{
    static constexpr stlUInt32 TO_UTF8_MODULUS   = DTS_UHC_UTF8_MODULUS;
    static constexpr stlUInt32 FROM_UTF8_MODULUS = DTS_UTF8_UHC_MODULUS;
    static constexpr stlUInt32 SHARED_KEY_MIN    = 0xFFFFFFFF;
};

template <> struct dtsMapTraits<DTL_GB18030>
{
    static constexpr stlUInt32 TO_UTF8_MODULUS   = DTS_GB18030_UTF8_MODULUS;
    static constexpr stlUInt32 FROM_UTF8_MODULUS = DTS_UTF8_GB18030_MODULUS;
    static constexpr stlUInt32 SHARED_KEY_MIN    = 0x8431A43A;
};

struct dtsTables
{
    const stlUInt32 * mToUtf8;      /* set -> UTF-8 */
    const stlUInt32 * mFromUtf8;    /* UTF-8 -> set */
    const stlUInt64 * mRoundTrip;   /* basic-plane code points that map there and back */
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
    aTables->mRoundTrip = gDtsUtf8RoundTrip[aCharacterSet];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * GB18030's supplementary four-byte codes: b0 b1 b2 b3 (b0 from 0x90, b1
 * and b3 digits 0x30..0x39, b2 0x81..0xFE) counts as a number whose digits
 * run 10, 126, 10 from the last byte up, U+10000 being 0x90308130.
 */
inline stlUInt32 dtsGb18030SupplementaryToUcs( stlUInt32 aCode )
{
    stlUInt32 sIndex = ( aCode >> 24 ) - 0x90;

    sIndex = sIndex * 10 + ( ( aCode >> 16 ) & 0xFF ) - 0x30;
    sIndex = sIndex * 126 + ( ( aCode >> 8 ) & 0xFF ) - 0x81;
    sIndex = sIndex * 10 + ( aCode & 0xFF ) - 0x30;
    return 0x10000 + sIndex;
}

inline stlUInt32 dtsUcsToGb18030Supplementary( stlUInt32 aUcs )
{
    stlUInt32 sIndex = aUcs - 0x10000;
    stlUInt32 sCode = 0x30 + sIndex % 10;

    sIndex /= 10;
    sCode |= ( 0x81 + sIndex % 126 ) << 8;
    sIndex /= 126;
    sCode |= ( 0x30 + sIndex % 10 ) << 16;
    sIndex /= 10;
    return sCode | ( ( 0x90 + sIndex ) << 24 );
}

/* Set character key -> UTF-8 key, 0 when it has none. */
template <dtlCharacterSetID SET>
inline stlUInt32 dtsMapToUtf8( const dtsTables * aTables, stlUInt32 aKey )
{
    if constexpr( SET == DTL_GB18030 )
    {
        /* the character length has refused codes past the last */
        if( aKey >= DTS_GB18030_SUPPLEMENTARY_FIRST )
        {
            stlUInt8 sUtf8[4];

            return dtsBigEndianKey( sUtf8, dtsUcsToUtf8( dtsGb18030SupplementaryToUcs( aKey ), sUtf8 ) );
        }
    }

    stlUInt32 sEntry = aTables->mToUtf8[aKey % dtsMapTraits<SET>::TO_UTF8_MODULUS];

    if( ( aKey >= dtsMapTraits<SET>::SHARED_KEY_MIN ) && ( sEntry != 0 ) &&
        ( aTables->mFromUtf8[sEntry % dtsMapTraits<SET>::FROM_UTF8_MODULUS] != aKey ) )
    {
        return 0;
    }
    return sEntry;
}

/*
 * UTF-8 key (of code point aUcs, at most U+10FFFF) -> set character key, 0
 * when it has none.  In the basic plane the round trip was made when the
 * tables were loaded.  A supplementary code point goes to GB18030's
 * four-byte code of its own, unless the tables map it there and back to a
 * code below those.
 */
template <dtlCharacterSetID SET>
inline stlUInt32 dtsMapFromUtf8( const dtsTables * aTables, stlUInt32 aKey, stlUInt32 aUcs )
{
    stlUInt32 sEntry = aTables->mFromUtf8[aKey % dtsMapTraits<SET>::FROM_UTF8_MODULUS];

    if( aUcs < 0x10000 )
    {
        return ( ( aTables->mRoundTrip[aUcs >> 6] >> ( aUcs & 63 ) ) & 1 ) ? sEntry : 0;
    }
    if( ( sEntry == 0 ) || ( aTables->mToUtf8[sEntry % dtsMapTraits<SET>::TO_UTF8_MODULUS] != aKey ) )
    {
        sEntry = 0;
    }
    if constexpr( SET == DTL_GB18030 )
    {
        if( ( sEntry == 0 ) || ( sEntry >= DTS_GB18030_SUPPLEMENTARY_FIRST ) )
        {
            sEntry = dtsUcsToGb18030Supplementary( aUcs );
        }
    }
    return sEntry;
}

/*
 * Bytes of a nonzero entry.  The loader has checked that every entry is a
 * whole character of its target set, so the length follows from its size.
 */
inline stlInt64 dtsUtf8EntryLength( stlUInt32 aEntry )
{
    return ( aEntry >= 0x01000000 ) ? 4 : ( aEntry >= 0x10000 ) ? 3 : ( aEntry >= 0x100 ) ? 2 : 1;
}

template <dtlCharacterSetID SET>
inline stlInt64 dtsSetEntryLength( stlUInt32 aEntry )
{
    return ( aEntry >= 0x01000000 ) ? 4 : ( aEntry >= 0x100 ) ? 2 : 1;
}

/* Whether a nonzero entry is one whole character of the set it leads to. */
stlBool dtsIsUtf8Entry( stlUInt32 aEntry )
{
    stlUInt8 sBytes[4];
    stlInt64 sLength = dtsUtf8EntryLength( aEntry );

    dtsEntryBytes( aEntry, sLength, sBytes );
    return ( dtsUtf8CharLength( sBytes, sLength ) == sLength ) ? STL_TRUE : STL_FALSE;
}

stlBool dtsIsSetEntry( dtlCharacterSetID aSet, stlUInt32 aEntry )
{
    stlUInt8 sBytes[4];
    stlInt64 sLength = ( aEntry >= 0x01000000 ) ? 4 : ( aEntry >= 0x100 ) ? 2 : 1;

    if( ( aEntry >= 0x10000 ) && ( ( aSet == DTL_UHC ) || ( aEntry < 0x01000000 ) ) )
    {
        return STL_FALSE;
    }
    dtsEntryBytes( aEntry, sLength, sBytes );
    if( aSet == DTL_UHC )
    {
        return ( dtsUhcCharLength( sBytes, sLength ) == sLength ) ? STL_TRUE : STL_FALSE;
    }
    return ( dtsGb18030CharLength( sBytes, sLength ) == sLength ) ? STL_TRUE : STL_FALSE;
}

/* Stores the aLength bytes of an entry, highest used byte first. */
inline void dtsPutEntry( dtsSink * aSink, stlUInt32 aEntry, stlInt64 aLength, stlInt64 aSourceBytes )
{
    stlUInt8 * sDest;

    aSink->mTotal += aLength;
    if( aSink->mOpen == STL_TRUE )
    {
        if( aSink->mRoom >= aLength )
        {
            sDest = aSink->mDest;
            switch( aLength )
            {
                case 4:
                    *sDest++ = (stlUInt8)( aEntry >> 24 );
                    [[fallthrough]];
                case 3:
                    *sDest++ = (stlUInt8)( aEntry >> 16 );
                    [[fallthrough]];
                case 2:
                    *sDest++ = (stlUInt8)( aEntry >> 8 );
                    [[fallthrough]];
                default:
                    *sDest++ = (stlUInt8)aEntry;
                    break;
            }
            aSink->mDest = sDest;
            aSink->mRoom -= aLength;
            aSink->mConsumed += aSourceBytes;
        }
        else
        {
            aSink->mOpen = STL_FALSE;
        }
    }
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
 * One multibyte character of SET (lead 0x80 or more): its UTF-8 as an
 * entry and that entry's length ("?" when it has no counterpart).  Returns
 * the source length, or 0 (12121 pushed) when the character is invalid or
 * cut by the end.
 */
template <dtlCharacterSetID SET>
inline stlInt64 dtsSetCharToUtf8( const dtsTables  * aTables,
                                  const stlUInt8   * aSource,
                                  stlInt64           aAvailable,
                                  stlUInt32        * aUtf8,
                                  stlInt64         * aUtf8Length,
                                  stlErrorStack    * aErrorStack )
{
    stlInt64  sLength = dtsSetCharLength<SET>( aSource, STL_MIN( aAvailable, (stlInt64)4 ) );
    stlUInt32 sEntry;

    if( sLength == 0 )
    {
        (void)dtsPushInvalid( aErrorStack );
        return 0;
    }
    sEntry = dtsMapToUtf8<SET>( aTables, dtsBigEndianKey( aSource, sLength ) );
    if( sEntry == 0 )
    {
        *aUtf8 = DTS_REPLACEMENT_CHARACTER;
        *aUtf8Length = 1;
    }
    else
    {
        *aUtf8 = sEntry;
        *aUtf8Length = dtsUtf8EntryLength( sEntry );
    }
    return sLength;
}

/* One valid multibyte UTF-8 character as a code of SET, "?" when it has none. */
template <dtlCharacterSetID SET>
inline void dtsUtf8CharToSet( const dtsTables * aTables,
                              const stlUInt8  * aUtf8,
                              stlInt64          aUtf8Length,
                              stlUInt32       * aCode,
                              stlInt64        * aCodeLength )
{
    stlUInt32 sEntry = dtsMapFromUtf8<SET>( aTables, dtsBigEndianKey( aUtf8, aUtf8Length ),
                                            dtsUtf8ToUcs( aUtf8, aUtf8Length ) );

    if( sEntry == 0 )
    {
        *aCode = DTS_REPLACEMENT_CHARACTER;
        *aCodeLength = 1;
    }
    else
    {
        *aCode = sEntry;
        *aCodeLength = dtsSetEntryLength<SET>( sEntry );
    }
}

/*
 * A destination with room for twice the source holds every character of a
 * conversion between UTF-8 and UHC or GB18030 (none grows by more), so
 * the conversion stores into it without counting the room.
 */
struct dtsRoomySink
{
    stlUInt8 * mDest;
};

inline void dtsPutByte( dtsRoomySink * aSink, stlUInt8 aByte, stlInt64 aSourceBytes )
{
    (void)aSourceBytes;
    *aSink->mDest++ = aByte;
}

inline void dtsPutEntry( dtsRoomySink * aSink, stlUInt32 aEntry, stlInt64 aLength, stlInt64 aSourceBytes )
{
    stlUInt8 * sDest = aSink->mDest;

    (void)aSourceBytes;
    switch( aLength )
    {
        case 4:
            *sDest++ = (stlUInt8)( aEntry >> 24 );
            [[fallthrough]];
        case 3:
            *sDest++ = (stlUInt8)( aEntry >> 16 );
            [[fallthrough]];
        case 2:
            *sDest++ = (stlUInt8)( aEntry >> 8 );
            [[fallthrough]];
        default:
            *sDest++ = (stlUInt8)aEntry;
            break;
    }
    aSink->mDest = sDest;
}

inline stlBool dtsIsRoomy( const stlChar * aDest, stlInt64 aDestSize, stlInt64 aSourceLength )
{
    return ( ( aDest != NULL ) && ( aSourceLength >= 0 ) && ( aDestSize / 2 >= aSourceLength ) ) ? STL_TRUE
                                                                                                  : STL_FALSE;
}

/*
 * UHC or GB18030 -> UTF8 from aPos on; the position reached, which is
 * short of the end only at an invalid character (12121 pushed).
 */
template <dtlCharacterSetID SET, typename SINK>
inline stlInt64 dtsSetToUtf8Loop( const dtsTables * aTables,
                                  const stlUInt8  * aSource,
                                  stlInt64          aSourceLength,
                                  SINK            * aSink,
                                  stlErrorStack   * aErrorStack )
{
    stlUInt32 sUtf8;
    stlInt64  sLength;
    stlInt64  sSourceLength;
    stlInt64  sPos = 0;

    while( sPos < aSourceLength )
    {
        if( aSource[sPos] < 0x80 )
        {
            dtsPutByte( aSink, aSource[sPos], 1 );
            sPos++;
            continue;
        }
        sSourceLength = dtsSetCharToUtf8<SET>( aTables, aSource + sPos, aSourceLength - sPos, &sUtf8, &sLength,
                                               aErrorStack );
        if( sSourceLength == 0 )
        {
            break;
        }
        dtsPutEntry( aSink, sUtf8, sLength, sSourceLength );
        sPos += sSourceLength;
    }
    return sPos;
}

/*
 * Whether aBytes start with the three-byte form of most of the basic plane
 * (leads whose second byte may be any continuation byte): a valid
 * character that dtsUtf8CharLength would measure the long way.
 */
inline stlBool dtsIsPlainThreeByteUtf8( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    stlUInt8 sLead = aBytes[0];

    return ( ( sLead >= 0xE1 ) && ( sLead <= 0xEF ) && ( sLead != 0xED ) && ( aAvailable >= 3 ) &&
             ( ( aBytes[1] & 0xC0 ) == 0x80 ) && ( ( aBytes[2] & 0xC0 ) == 0x80 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A valid multibyte UTF-8 character at aBytes: its length (0 when invalid
 * or cut), its key and its code point, in one reading of its bytes.
 */
inline stlInt64 dtsReadUtf8Char( const stlUInt8 * aBytes, stlInt64 aAvailable, stlUInt32 * aKey, stlUInt32 * aUcs )
{
    stlUInt8 sLead = aBytes[0];

    if( dtsIsPlainThreeByteUtf8( aBytes, aAvailable ) == STL_TRUE )
    {
        /* the three-byte form of most of the basic plane */
        *aKey = ( (stlUInt32)sLead << 16 ) | ( (stlUInt32)aBytes[1] << 8 ) | aBytes[2];
        *aUcs = ( ( sLead & 0x0Fu ) << 12 ) | ( ( aBytes[1] & 0x3Fu ) << 6 ) | ( aBytes[2] & 0x3Fu );
        return 3;
    }

    stlInt64 sLength = dtsUtf8CharLength( aBytes, aAvailable );

    if( sLength != 0 )
    {
        *aKey = dtsBigEndianKey( aBytes, sLength );
        *aUcs = dtsUtf8ToUcs( aBytes, sLength );
    }
    return sLength;
}

/* UTF8 -> UHC or GB18030, the same way. */
template <dtlCharacterSetID SET, typename SINK>
inline stlInt64 dtsUtf8ToSetLoop( const dtsTables * aTables,
                                  const stlUInt8  * aSource,
                                  stlInt64          aSourceLength,
                                  SINK            * aSink,
                                  stlErrorStack   * aErrorStack )
{
    stlUInt32 sCode;
    stlUInt32 sKey = 0;
    stlUInt32 sUcs = 0;
    stlInt64  sSourceLength;
    stlInt64  sPos = 0;

    while( sPos < aSourceLength )
    {
        if( aSource[sPos] < 0x80 )
        {
            dtsPutByte( aSink, aSource[sPos], 1 );
            sPos++;
            continue;
        }
        sSourceLength = dtsReadUtf8Char( aSource + sPos, aSourceLength - sPos, &sKey, &sUcs );
        if( sSourceLength == 0 )
        {
            (void)dtsPushInvalid( aErrorStack );
            break;
        }
        sCode = dtsMapFromUtf8<SET>( aTables, sKey, sUcs );
        if( sCode == 0 )
        {
            dtsPutByte( aSink, DTS_REPLACEMENT_CHARACTER, sSourceLength );
        }
        else
        {
            dtsPutEntry( aSink, sCode, dtsSetEntryLength<SET>( sCode ), sSourceLength );
        }
        sPos += sSourceLength;
    }
    return sPos;
}

/* Runs a loop into a roomy destination or, when it may run short, a counting one. */
template <stlInt64 (*ROOMY_LOOP)( const dtsTables *, const stlUInt8 *, stlInt64, dtsRoomySink *, stlErrorStack * ),
          stlInt64 (*COUNTING_LOOP)( const dtsTables *, const stlUInt8 *, stlInt64, dtsSink *, stlErrorStack * )>
inline stlStatus dtsRunMappedConversion( dtlCharacterSetID   aSet,
                                         const stlChar     * aSource,
                                         stlInt64            aSourceLength,
                                         stlChar           * aDest,
                                         stlInt64            aDestSize,
                                         stlInt64          * aSourceOffset,
                                         stlInt64          * aTotalLength,
                                         stlErrorStack     * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables;
    dtsSink          sSink;
    dtsRoomySink     sRoomySink;

    STL_TRY( dtsGetTables( aSet, &sTables, aErrorStack ) == STL_SUCCESS );

    if( dtsIsRoomy( aDest, aDestSize, aSourceLength ) == STL_TRUE )
    {
        sRoomySink.mDest = (stlUInt8 *)aDest;
        STL_TRY( ROOMY_LOOP( &sTables, sSource, aSourceLength, &sRoomySink, aErrorStack ) >= aSourceLength );
        dtsInitSink( &sSink, NULL, 0 );
        sSink.mTotal = sRoomySink.mDest - (stlUInt8 *)aDest;
        sSink.mConsumed = aSourceLength;
    }
    else
    {
        dtsInitSink( &sSink, aDest, aDestSize );
        STL_TRY( COUNTING_LOOP( &sTables, sSource, aSourceLength, &sSink, aErrorStack ) >= aSourceLength );
    }

    dtsFinishSink( &sSink, aSourceOffset, aTotalLength );
    return STL_SUCCESS;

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
                                  stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sSource = (const stlUInt8 *)aSource;
    dtsTables        sTables;
    dtsSink          sSink;
    stlUInt8         sBytes[4];
    stlUInt8         sUnits[4];
    stlUInt32        sUtf8;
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
            sSourceLength = dtsSetCharToUtf8<SET>( &sTables, sSource + sPos, aSourceLength - sPos, &sUtf8,
                                                   &sLength, aErrorStack );
            STL_TRY( sSourceLength > 0 );
            dtsEntryBytes( sUtf8, sLength, sBytes );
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

/*
 * The UTF-16 or UTF-32 bytes of the UTF-8 text at aSource, counted without
 * decoding it (a character of four bytes is beyond the basic plane, a pair
 * of UTF-16 units); -1 at a character dtsUtf8CharLength refuses.
 */
inline stlInt64 dtsCountUtf8AsUnicode( dtlUnicodeEncoding aUniEncoding, const stlUInt8 * aSource, stlInt64 aLength )
{
    stlInt64 sPos = 0;
    stlInt64 sCharacters = 0;
    stlInt64 sPairs = 0;
    stlInt64 sLength;

    while( sPos < aLength )
    {
        if( aSource[sPos] < 0x80 )
        {
            sCharacters++;
            sPos++;
            continue;
        }
        if( dtsIsPlainThreeByteUtf8( aSource + sPos, aLength - sPos ) == STL_TRUE )
        {
            sCharacters++;
            sPos += 3;
            continue;
        }
        sLength = dtsUtf8CharLength( aSource + sPos, aLength - sPos );
        if( sLength == 0 )
        {
            return -1;
        }
        sCharacters++;
        sPairs += ( sLength == 4 ) ? 1 : 0;
        sPos += sLength;
    }

    return ( aUniEncoding == DTL_UNICODE_UTF32 ) ? 4 * sCharacters : 2 * ( sCharacters + sPairs );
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
        if( sSink.mOpen == STL_FALSE )
        {
            /* nothing more is stored: the rest is only counted, as a long text read in pieces needs it */
            sLength = dtsCountUtf8AsUnicode( aUniEncoding, sSource + sPos, aSourceLength - sPos );
            STL_TRY_THROW( sLength >= 0, RAMP_ERR_INVALID );
            sSink.mTotal += sLength;
            break;
        }
        sLength = ( dtsIsPlainThreeByteUtf8( sSource + sPos, aSourceLength - sPos ) == STL_TRUE )
                  ? 3 : dtsUtf8CharLength( sSource + sPos, aSourceLength - sPos );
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
    dtsTables        sTables = { NULL, NULL, NULL };
    dtsSink          sSink;
    stlUInt8         sUtf8[4];
    stlUInt32        sCode;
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
                dtsUtf8CharToSet<SET>( &sTables, sUtf8, sUtf8Length, &sCode, &sLength );
                dtsPutEntry( &sSink, sCode, sLength, sSourceLength );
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
    return dtsRunMappedConversion<dtsUtf8ToSetLoop<DTL_UHC, dtsRoomySink>, dtsUtf8ToSetLoop<DTL_UHC, dtsSink> >(
        DTL_UHC, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUtf8ToGb18030 )
{
    return dtsRunMappedConversion<dtsUtf8ToSetLoop<DTL_GB18030, dtsRoomySink>, dtsUtf8ToSetLoop<DTL_GB18030, dtsSink> >(
        DTL_GB18030, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionUhcToUtf8 )
{
    return dtsRunMappedConversion<dtsSetToUtf8Loop<DTL_UHC, dtsRoomySink>, dtsSetToUtf8Loop<DTL_UHC, dtsSink> >(
        DTL_UHC, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_MB_CONVERSION( dtsConversionGb18030ToUtf8 )
{
    return dtsRunMappedConversion<dtsSetToUtf8Loop<DTL_GB18030, dtsRoomySink>, dtsSetToUtf8Loop<DTL_GB18030, dtsSink> >(
        DTL_GB18030, aSource, aSourceLength, aDest, aDestSize, aSourceOffset, aTotalLength, aErrorStack );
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
                                            aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionUhcToUtf32 )
{
    return dtsConvertSetToUnicode<DTL_UHC>( DTL_UNICODE_UTF32, aSource, aSourceLength, aDest, aDestSize,
                                            aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionGb18030ToUtf16 )
{
    return dtsConvertSetToUnicode<DTL_GB18030>( DTL_UNICODE_UTF16, aSource, aSourceLength, aDest, aDestSize,
                                                aSourceOffset, aTotalLength, aErrorStack );
}

DTS_DEFINE_FIXED_TO_UNICODE( dtsConversionGb18030ToUtf32 )
{
    return dtsConvertSetToUnicode<DTL_GB18030>( DTL_UNICODE_UTF32, aSource, aSourceLength, aDest, aDestSize,
                                                aSourceOffset, aTotalLength, aErrorStack );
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

/* Every nonzero entry must be one whole character of the set the table leads to. */
static stlStatus dtsCheckTableEntries( const stlUInt32  * aTable,
                                       const stlChar    * aSymbolName,
                                       stlUInt32          aModulus,
                                       dtlCharacterSetID  aTargetSet,
                                       stlErrorStack    * aErrorStack )
{
    stlChar   sDetail[128];
    stlUInt32 i;
    stlBool   sValid;

    for( i = 0; i < aModulus; i++ )
    {
        if( aTable[i] != 0 )
        {
            sValid = ( aTargetSet == DTL_UTF8 ) ? dtsIsUtf8Entry( aTable[i] ) : dtsIsSetEntry( aTargetSet, aTable[i] );
            if( sValid == STL_FALSE )
            {
                stlSnprintf( sDetail, sizeof( sDetail ), "%s[%u] = 0x%X is no character of %s",
                             aSymbolName, i, aTable[i], gDtlCharacterSetString[aTargetSet] );
                return dtsPushInternal( "dtsOpenConversionLibrary()", sDetail, aErrorStack );
            }
        }
    }
    return STL_SUCCESS;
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
    stlUInt64        * sRoundTrip = gDtsUtf8RoundTrip[aCharacterSet];
    stlUInt8           sUtf8[4];
    stlUInt32          sUcs;
    stlUInt32          sKey;
    stlUInt32          sEntry;
    stlInt64           sUtf8Length;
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
    /* checked once here, so that a conversion can trust every entry's shape */
    STL_TRY_THROW( dtsCheckTableEntries( (const stlUInt32 *)sToSet, sToSetName, sToSetModulus, aCharacterSet,
                                         aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNUSABLE );
    STL_TRY_THROW( dtsCheckTableEntries( (const stlUInt32 *)sToUtf8, sToUtf8Name, sToUtf8Modulus, DTL_UTF8,
                                         aErrorStack ) == STL_SUCCESS, RAMP_ERR_UNUSABLE );

    stlMemset( sRoundTrip, 0, sizeof( gDtsUtf8RoundTrip[0] ) );
    for( sUcs = 0x80; sUcs < 0x10000; sUcs++ )
    {
        if( ( sUcs < 0xD800 ) || ( sUcs > 0xDFFF ) )
        {
            sUtf8Length = dtsUcsToUtf8( sUcs, sUtf8 );
            sKey = dtsBigEndianKey( sUtf8, sUtf8Length );
            sEntry = ( (const stlUInt32 *)sToSet )[sKey % sToSetModulus];
            if( ( sEntry != 0 ) && ( ( (const stlUInt32 *)sToUtf8 )[sEntry % sToUtf8Modulus] == sKey ) )
            {
                sRoundTrip[sUcs >> 6] |= (stlUInt64)1 << ( sUcs & 63 );
            }
        }
    }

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
