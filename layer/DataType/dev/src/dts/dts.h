/*
 * dts.h: the per-character-set rules and conversions behind the dtl
 * front-ends.  Every table here has one slot per character set id (or per
 * pair of ids) and is indexed directly: the front-ends check the ids.
 */
#ifndef _DTS_H_
#define _DTS_H_ 1

#include <dtl.h>

/*
 * Character rules
 */
typedef stlStatus (*dtsGetMbLengthFunc)( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack );
typedef stlInt8   (*dtsGetMbMaxLengthFunc)( void );
/* Unlike dtsGetMbLengthFunc, this form is told how many bytes are available, so it can judge a
   character that the end of the text cuts. */
typedef stlStatus (*dtsMbVerifyFunc)( const stlChar * aString,
                                      stlInt64        aAvailableLength,
                                      stlInt8       * aLength,
                                      stlErrorStack * aErrorStack );
/* Every character of a text; aVerifiedLength gets the bytes before the first bad one. */
typedef stlStatus (*dtsMbStrVerifyAllFunc)( const stlChar * aString,
                                            stlInt64        aLength,
                                            stlInt64      * aVerifiedLength,
                                            stlErrorStack * aErrorStack );
typedef stlInt32  (*dtsGetMbDisplayLengthFunc)( const stlChar * aString );
/* The text is given by its length, not by a terminator, and the count comes back in characters
   rather than bytes. */
typedef stlStatus (*dtsGetMbstrlenWithLenFunc)( const stlChar * aString,
                                                stlInt64        aStringLength,
                                                stlInt64      * aCharacterCount,
                                                dtlFuncVector * aVectorFunc,
                                                void          * aVectorArg,
                                                stlErrorStack * aErrorStack );

/* The slots follow the numeric ids, so the ids and the initializers of all these lists have to
   change together. An initializer that leaves out a trailing slot leaves a null pointer there, and
   a call through it would fail at run time. */
extern const dtsGetMbLengthFunc        dtsGetMbLengthFuncList[DTL_CHARACTERSET_MAX];
extern const dtsGetMbMaxLengthFunc     dtsGetMbMaxLengthFuncList[DTL_CHARACTERSET_MAX];
extern const dtsMbVerifyFunc           dtsMbVerifyFuncList[DTL_CHARACTERSET_MAX];
extern const dtsMbStrVerifyAllFunc     dtsMbStrVerifyAllFuncList[DTL_CHARACTERSET_MAX];
extern const dtsGetMbDisplayLengthFunc dtsGetMbDisplayLengthFuncList[DTL_CHARACTERSET_MAX];
extern const dtsGetMbstrlenWithLenFunc dtsGetMbstrlenWithLenFuncList[DTL_CHARACTERSET_MAX];

/* The signature is that of dtsMbVerifyFunc, so this function can stand in a slot of the verify
   list directly. */
stlStatus dtsUtf8Validate( const stlChar * aString,
                           stlInt64        aAvailableLength,
                           stlInt8       * aLength,
                           stlErrorStack * aErrorStack );

/* A UTF-8 sequence to its code point by the lead-byte masks; 0xFFFFFFFF for a bad lead. */
stlUInt32 dtsUtf2Ucs( const stlUInt8 * aString );
/* Whether a code point lies in one of the sorted {first, last} intervals 0..aMax. */
stlBool   dtsMbIntervalBinarySearch( stlUInt32 aUcs, const stlUInt32 (*aTable)[2], stlInt32 aMax );
stlInt32  dtsUcsWcWidth( stlUInt32 aUcs );

/*
 * Length of one character by its structure, no error pushed: 0 when the
 * bytes are not one whole valid character within aAvailable bytes.
 */
inline stlInt8 dtsUtf8LeadLength( stlUInt8 aLead )
{
    /* The masks look at the lead's high bits alone: 0xE2 gives 3, while continuation bytes 0x80 to
       0xBF and bytes from 0xF8 up give 0. 0xC0, 0xC1 and 0xF5 to 0xF7 still get a length here;
       dtsUtf8CharLength rejects them. */
    return ( aLead < 0x80 ) ? 1 :
           ( ( aLead & 0xE0 ) == 0xC0 ) ? 2 :
           ( ( aLead & 0xF0 ) == 0xE0 ) ? 3 :
           ( ( aLead & 0xF8 ) == 0xF0 ) ? 4 : 0;
}

inline stlInt8 dtsUtf8CharLength( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    stlInt8  sLength;
    /* These are the limits for the second byte; a few leads narrow them below. The third and
       fourth bytes have no such special cases. */
    stlUInt8 sLow = 0x80;
    stlUInt8 sHigh = 0xBF;

    if( aAvailable < 1 )
    {
        return 0;
    }
    sLength = dtsUtf8LeadLength( aBytes[0] );
    /* Refusing a length beyond aAvailable is what allows the later reads of bytes 1 to 3. 0xC0 and
       0xC1 could only spell ASCII in two bytes, and leads above 0xF4 lie past U+10FFFF. */
    if( ( sLength == 0 ) || ( sLength > aAvailable ) ||
        ( aBytes[0] == 0xC0 ) || ( aBytes[0] == 0xC1 ) || ( aBytes[0] > 0xF4 ) )
    {
        return 0;
    }
    switch( aBytes[0] )
    {
        /* A second byte below 0xA0 would be a longer spelling of a two-byte character: E0 9F BF
           would be U+07FF. */
        case 0xE0: sLow = 0xA0; break;
        /* From ED A0 80 on the sequence would spell the surrogates, starting at U+D800, which are
           not characters. */
        case 0xED: sHigh = 0x9F; break;
        /* A second byte below 0x90 would spell a code point that fits in three bytes: F0 8F BF BF
           would be U+FFFF. */
        case 0xF0: sLow = 0x90; break;
        /* F4 8F BF BF is U+10FFFF, the last code point, so a higher second byte is out of range. */
        case 0xF4: sHigh = 0x8F; break;
        default: break;
    }
    /* The cases run from the last byte back to the second, each length entering at its own last
       byte and falling through the shorter ones. A length of 1 goes to the default, having nothing
       more to check. */
    switch( sLength )
    {
        case 4:
            if( ( aBytes[3] & 0xC0 ) != 0x80 )
            {
                return 0;
            }
            [[fallthrough]];
        case 3:
            if( ( aBytes[2] & 0xC0 ) != 0x80 )
            {
                return 0;
            }
            [[fallthrough]];
        case 2:
            /* The limits also prove that this is a continuation byte, since they stay within 0x80
               to 0xBF for every lead. */
            if( ( aBytes[1] < sLow ) || ( aBytes[1] > sHigh ) )
            {
                return 0;
            }
            break;
        default:
            break;
    }
    return sLength;
}

inline stlBool dtsUhcIsTrail( stlUInt8 aByte )
{
    /* A trail can be an ASCII letter, so a byte such as 0x41 inside a text may be half of a
       character. Text has to be walked from its start, character by character, not searched byte
       by byte. */
    return ( ( aByte >= 0x41 ) && ( aByte <= 0x5A ) ) ||
           ( ( aByte >= 0x61 ) && ( aByte <= 0x7A ) ) ||
           ( ( aByte >= 0x81 ) && ( aByte <= 0xFE ) );
}

inline stlInt8 dtsUhcCharLength( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    if( aAvailable < 1 )
    {
        return 0;
    }
    if( aBytes[0] < 0x80 )
    {
        return 1;
    }
    /* 0x80 and 0xFF cannot lead a character. The availability test stands before the trail test so
       that byte 1 is not read past the end. B0 A1 gives 2, B0 30 gives 0, and B0 alone gives 0. */
    if( ( aBytes[0] == 0x80 ) || ( aBytes[0] == 0xFF ) || ( aAvailable < 2 ) || !dtsUhcIsTrail( aBytes[1] ) )
    {
        return 0;
    }
    return 2;
}

/*
 * GB18030's four-byte codes (as big-endian numbers) run up to 0xE3329A35,
 * U+10FFFF; from 0x90308130, U+10000, on they are the supplementary code
 * points in order, mapped by arithmetic rather than by the tables.
 */
#define DTS_GB18030_SUPPLEMENTARY_FIRST  0x90308130
/* The limit is compared with the four bytes put together with the first one highest, so numeric
   order is the same as byte order. */
#define DTS_GB18030_FOUR_BYTE_LAST       0xE3329A35

inline stlInt8 dtsGb18030CharLength( const stlUInt8 * aBytes, stlInt64 aAvailable )
{
    if( aAvailable < 1 )
    {
        return 0;
    }
    if( aBytes[0] < 0x80 )
    {
        return 1;
    }
    /* ASCII has already returned, so the lower test catches just 0x80 here. */
    if( ( aBytes[0] < 0x81 ) || ( aBytes[0] > 0xFE ) || ( aAvailable < 2 ) )
    {
        return 0;
    }
    /* The second byte tells the two forms apart: 0x40 to 0xFE without 0x7F ends a two-byte
       character, while a digit, 0x30 to 0x39, announces four bytes. */
    if( ( ( aBytes[1] >= 0x40 ) && ( aBytes[1] <= 0x7E ) ) || ( ( aBytes[1] >= 0x80 ) && ( aBytes[1] <= 0xFE ) ) )
    {
        return 2;
    }
    /* The length test comes before the reads of bytes 2 and 3. The first byte is cast before its
       shift because a value of 0x80 or more moved up 24 bits does not fit a signed int. E3 32 9A
       35 is accepted; E3 32 9A 36 gives 0. */
    if( ( aBytes[1] >= 0x30 ) && ( aBytes[1] <= 0x39 ) && ( aAvailable >= 4 ) &&
        ( aBytes[2] >= 0x81 ) && ( aBytes[2] <= 0xFE ) &&
        ( aBytes[3] >= 0x30 ) && ( aBytes[3] <= 0x39 ) &&
        ( ( ( (stlUInt32)aBytes[0] << 24 ) | ( (stlUInt32)aBytes[1] << 16 ) | ( (stlUInt32)aBytes[2] << 8 ) |
            aBytes[3] ) <= DTS_GB18030_FOUR_BYTE_LAST ) )
    {
        return 4;
    }
    /* A malformed character and one cut by the end of the text both give 0;
       dtsGb18030IsCutCharacter tells them apart. */
    return 0;
}

/*
 * A GB18030 lead whose character the end of the text cuts (no byte past
 * aLeft is read): some four-byte code up to the last must begin so.
 */
inline stlBool dtsGb18030IsCutCharacter( const stlUInt8 * aBytes, stlInt64 aLeft )
{
    stlUInt32 sLowest;

    /* With four or more bytes left nothing can be cut, because no character is longer. */
    if( ( aLeft < 1 ) || ( aLeft >= 4 ) || ( aBytes[0] < 0x81 ) || ( aBytes[0] > 0xFE ) )
    {
        return STL_FALSE;
    }
    /* One lead byte is enough for a cut, as its second byte could still follow. */
    if( aLeft == 1 )
    {
        return STL_TRUE;
    }
    /* Without a digit in second place the character is not a four-byte one, and a two-byte one
       would already be complete. */
    if( ( aBytes[1] < 0x30 ) || ( aBytes[1] > 0x39 ) )
    {
        return STL_FALSE;
    }
    /* Missing bytes are filled with their lowest values, 0x81 for the third and 0x30 for the
       fourth. If even this code is past the last one, no ending can help: E3 32 becomes E3328130
       and counts as cut, E3 33 becomes E3338130 and does not. */
    sLowest = ( (stlUInt32)aBytes[0] << 24 ) | ( (stlUInt32)aBytes[1] << 16 ) |
              ( (stlUInt32)( ( aLeft == 3 ) ? aBytes[2] : 0x81 ) << 8 ) | 0x30;
    return ( sLowest <= DTS_GB18030_FOUR_BYTE_LAST ) ? STL_TRUE : STL_FALSE;
}

/*
 * Conversions
 */
typedef stlStatus (*dtsMbConversionFunc)( const stlChar * aSource,
                                          stlInt64        aSourceLength,
                                          stlChar       * aDest,
                                          stlInt64        aDestSize,
                                          stlInt64      * aSourceOffset,
                                          stlInt64      * aTotalLength,
                                          stlErrorStack * aErrorStack );
/* The Unicode side is an untyped pointer, so aUniEncoding has to tell the function which form to
   write. */
typedef stlStatus (*dtsMbToUnicodeConversionFunc)( dtlUnicodeEncoding   aUniEncoding,
                                                   const stlChar      * aSource,
                                                   stlInt64             aSourceLength,
                                                   void               * aDest,
                                                   stlInt64             aDestSize,
                                                   stlInt64           * aSourceOffset,
                                                   stlInt64           * aTotalLength,
                                                   stlErrorStack      * aErrorStack );
typedef stlStatus (*dtsUnicodeToMbConversionFunc)( dtlUnicodeEncoding   aUniEncoding,
                                                   const void         * aSource,
                                                   stlInt64             aSourceLength,
                                                   stlChar            * aDest,
                                                   stlInt64             aDestSize,
                                                   stlInt64           * aSourceOffset,
                                                   stlInt64           * aTotalLength,
                                                   stlErrorStack      * aErrorStack );
/* One character between Unicode forms. */
typedef stlStatus (*dtsUnicodeConversionFunc)( const void    * aSource,
                                               stlInt64        aAvailableLength,
                                               void          * aDest,
                                               stlInt64        aDestSize,
                                               stlInt64      * aSourceLength,
                                               stlInt64      * aDestLength,
                                               stlErrorStack * aErrorStack );

#define DTS_UNICODE_FORM_UTF8   0
/* The count of forms sizes the square table below, so a new form needs a new row and a new column:
   3 * 3 = 9 slots today. */
#define DTS_UNICODE_FORM_MAX    3

/* One slot per ordered pair of sets, since each direction is a conversion of its own. */
extern const dtsMbConversionFunc          dtsMbConversionFuncList[DTL_CHARACTERSET_MAX * DTL_CHARACTERSET_MAX];
extern const dtsMbToUnicodeConversionFunc dtsMbToUnicodeConversionFuncList[DTL_CHARACTERSET_MAX];
extern const dtsUnicodeToMbConversionFunc dtsUnicodeToMbConversionFuncList[DTL_CHARACTERSET_MAX];
extern const dtsUnicodeConversionFunc     dtsUnicodeConversionFuncList[DTS_UNICODE_FORM_MAX * DTS_UNICODE_FORM_MAX];

/* These four share the signature of dtsUnicodeConversionFunc and handle one character per call;
   the caller moves on by the lengths they return. */
stlStatus dtsUtf8ToUtf16( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack );
stlStatus dtsUtf8ToUtf32( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack );
stlStatus dtsUtf16ToUtf8( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack );
stlStatus dtsUtf32ToUtf8( const void * aSource, stlInt64 aAvailableLength, void * aDest, stlInt64 aDestSize,
                          stlInt64 * aSourceLength, stlInt64 * aDestLength, stlErrorStack * aErrorStack );

/* This pair works on a whole text and has no encoding argument, so its signature does not fit the
   conversion lists above; the form is fixed by the function chosen. */
stlStatus dtsConversionUtf8ToUtf16( const stlChar * aSource, stlInt64 aSourceLength, void * aDest,
                                    stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                    stlErrorStack * aErrorStack );
stlStatus dtsConversionUtf8ToUtf32( const stlChar * aSource, stlInt64 aSourceLength, void * aDest,
                                    stlInt64 aDestSize, stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                    stlErrorStack * aErrorStack );
/* The full signature of dtsUnicodeToMbConversionFunc lets this function fill a slot of that list,
   so the slot can be called like the others. */
stlStatus dtsUnicodeToMbConversionNotApplicable( dtlUnicodeEncoding aUniEncoding, const void * aSource,
                                                 stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                                                 stlInt64 * aSourceOffset, stlInt64 * aTotalLength,
                                                 stlErrorStack * aErrorStack );

/* SQL_ASCII copies with the "?" rule; no error stack, never fail. */
void dtsAsciiToMic( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                    stlInt64 * aSourceOffset, stlInt64 * aTotalLength );
/* With no status and no error stack, neither of these two copies can be put into
   dtsMbConversionFuncList as it stands. */
void dtsMicToAscii( const stlChar * aSource, stlInt64 aSourceLength, stlChar * aDest, stlInt64 aDestSize,
                    stlInt64 * aSourceOffset, stlInt64 * aTotalLength );

/*
 * Conversion libraries: one per set that needs mapping tables, loaded at
 * first use and kept until the process ends.
 */
#define DTS_CONVERSION_LIBRARY_BITS  64

#define DTS_UHC_UTF8_MODULUS      32191
#define DTS_UTF8_UHC_MODULUS      77377
#define DTS_GB18030_UTF8_MODULUS  380503
#define DTS_UTF8_GB18030_MODULUS  202049

extern stlDsoHandle        dtsMbConversionHandleList[DTL_CHARACTERSET_MAX];
/* The pointers can be set at run time, unlike the const function lists, while the tables they
   point to are read-only. They belong to a loaded library, so they are usable for as long as it
   stays loaded. */
extern const stlUInt32   * dtsUTF8MbConversionHashList[DTL_CHARACTERSET_MAX];
extern const stlUInt32   * dtsMbUTF8ConversionHashList[DTL_CHARACTERSET_MAX];

/* Opening can fail, so the status has to be checked before the tables of the set are read. */
stlStatus dtsOpenConversionLibrary( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack );

#endif /* _DTS_H_ */
