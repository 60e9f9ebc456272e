/*
 * dtlCharacterSet.h: per-character-set rules (character length, maximum
 * bytes per character, validation of one character, character count).
 */
#ifndef _DTL_CHARACTER_SET_H_
#define _DTL_CHARACTER_SET_H_ 1

#include <dtlDef.h>

extern const stlChar * const gDtlCharacterSetString[DTL_CHARACTERSET_MAX];

/* Ids must be 0..3 (from the lookups or dtlCheckCharacterSet). */
stlStatus dtlCheckCharacterSet( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack );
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
stlStatus dtlGetMbstrlenWithLen( dtlCharacterSetID   aCharacterSet,
                                 const stlChar     * aString,
                                 stlInt64            aStringLength,
                                 stlInt64          * aCharacterCount,
                                 dtlFuncVector     * aVectorFunc,
                                 void              * aVectorArg,
                                 stlErrorStack     * aErrorStack );

/*
 * Conversions.  A character is stored only when all its bytes fit; the
 * total counts every character.  Conversions between UTF8 and UHC or
 * GB18030 need the run-time mapping libraries and are not available yet:
 * they fail with 12001.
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
