/*
 * dtlCharacterSet.h: character sets (names and aliases, the client's set,
 * per-set character length, maximum bytes per character, validation,
 * display width and character count), string length units, GMT offset
 * checks, and the conversions between the sets and UTF-16/UTF-32.
 */
#ifndef _DTL_CHARACTER_SET_H_
#define _DTL_CHARACTER_SET_H_ 1

#include <dtlDef.h>

/* Canonical names by id: the conversion libraries are named after them. */
extern const stlChar * const gDtlCharacterSetString[DTL_CHARACTERSET_MAX];

/* Names and aliases, searched in order; the row without name ends it. */
typedef struct dtlCharacterSetMap
{
    const stlChar     * mName;
    dtlCharacterSetID   mCharacterSet;
} dtlCharacterSetMap;

extern const dtlCharacterSetMap gDtlCharacterSet[];

/* String length unit keywords; the row without keyword ends it. */
typedef struct dtlLengthUnitMap
{
    const stlChar       * mKeyword;
    dtlStringLengthUnit   mUnit;
} dtlLengthUnitMap;

extern const dtlLengthUnitMap gDtlLengthUnitMap[];

#define DTL_GMT_OFFSET_MAX  50400   /* seconds, 14 hours */
#define DTL_GMT_OFFSET_MIN  ( -DTL_GMT_OFFSET_MAX )

stlStatus dtlGetCharacterSet( const stlChar     * aName,
                              dtlCharacterSetID * aCharacterSet,
                              stlErrorStack     * aErrorStack );
/* From VELLUMBASE_NLS_CHARACTERSET, else the locale's codeset; 4 until found. */
stlStatus dtlGetSystemCharacterset( dtlCharacterSetID * aCharacterSet, stlErrorStack * aErrorStack );
stlStatus dtlCheckCharacterSet( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack );

/*
 * Per-set rules.  Ids must be 0..3 (from the lookups or
 * dtlCheckCharacterSet); an id outside fails with 12129, or, where a
 * function cannot fail, gets the answer of SQL_ASCII.
 */
stlInt8   dtlGetMbMaxLength( dtlCharacterSetID aCharacterSet );
stlStatus dtlGetMbLength( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack );
stlStatus dtlMbStrVerify( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt64            aAvailableLength,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack );
/*
 * Every character of aString[0..aLength) with the rules of dtlMbStrVerify,
 * in one call: success, or the error dtlMbStrVerify pushes for the first
 * character it refuses.  aVerifiedLength (may be NULL) receives the bytes
 * of the whole valid characters before that one, aLength when all are.
 */
stlStatus dtlMbStrVerifyAll( dtlCharacterSetID   aCharacterSet,
                             const stlChar     * aString,
                             stlInt64            aLength,
                             stlInt64          * aVerifiedLength,
                             stlErrorStack     * aErrorStack );
stlInt32  dtlGetMbDisplayLength( dtlCharacterSetID aCharacterSet, const stlChar * aString );
stlStatus dtlGetMbDisplayLengthWithLen( dtlCharacterSetID   aCharacterSet,
                                        const stlChar     * aString,
                                        stlInt64            aStringLength,
                                        stlInt32          * aDisplayLength,
                                        stlErrorStack     * aErrorStack );
stlStatus dtlGetMbstrlenWithLen( dtlCharacterSetID   aCharacterSet,
                                 const stlChar     * aString,
                                 stlInt64            aStringLength,
                                 stlInt64          * aCharacterCount,
                                 dtlFuncVector     * aVectorFunc,
                                 void              * aVectorArg,
                                 stlErrorStack     * aErrorStack );

stlStatus dtlGetCharLengthUnit( const stlChar       * aKeyword,
                                dtlStringLengthUnit * aLengthUnit,
                                stlErrorStack       * aErrorStack );

stlStatus dtlCheckGMTOffset( stlInt64 aGMTOffset, stlErrorStack * aErrorStack );
/* aIntervalTime: the microseconds of an INTERVAL DAY TO SECOND value. */
stlStatus dtlTimeZoneToGMTOffset( const stlInt64 * aIntervalTime,
                                  stlInt32       * aGMTOffset,
                                  stlErrorStack  * aErrorStack );

/*
 * Conversions.  Text is converted character by character; the characters
 * are stored in order while they fit whole, and the first one that does
 * not fit ends the storing.  aSourceOffset (may be NULL) receives the
 * source bytes of the stored characters, so a caller continues from there;
 * aTotalLength (may be NULL) the bytes the whole converted text needs.
 * Nothing is NUL-terminated; with no destination nothing is stored.
 * Characters without a counterpart become "?".  Conversions that involve
 * UHC or GB18030 load that set's conversion library at first use.
 */
stlStatus dtlMbConversion( dtlCharacterSetID   aSourceCharacterSet,
                           dtlCharacterSetID   aDestCharacterSet,
                           const stlChar     * aSource,
                           stlInt64            aSourceLength,
                           stlChar           * aDest,
                           stlInt64            aDestSize,
                           stlInt64          * aSourceOffset,
                           stlInt64          * aTotalLength,
                           stlErrorStack     * aErrorStack );
/* UTF-16 and UTF-32 units are in the machine's byte order; lengths in bytes. */
stlStatus dtlMbToUnicodeConversion( dtlCharacterSetID    aSourceCharacterSet,
                                    dtlUnicodeEncoding   aUniEncoding,
                                    const stlChar      * aSource,
                                    stlInt64             aSourceLength,
                                    void               * aDest,
                                    stlInt64             aDestSize,
                                    stlInt64           * aSourceOffset,
                                    stlInt64           * aTotalLength,
                                    stlErrorStack      * aErrorStack );
stlStatus dtlUnicodeToMbConversion( dtlUnicodeEncoding   aUniEncoding,
                                    dtlCharacterSetID    aDestCharacterSet,
                                    const void         * aSource,
                                    stlInt64             aSourceLength,
                                    stlChar            * aDest,
                                    stlInt64             aDestSize,
                                    stlInt64           * aSourceOffset,
                                    stlInt64           * aTotalLength,
                                    stlErrorStack      * aErrorStack );

#endif /* _DTL_CHARACTER_SET_H_ */
