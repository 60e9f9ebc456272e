/*
 * dtfNumeric.h: the operator library's NUMERIC arithmetic and the compiled
 * number format models of TO_CHAR and TO_NUMBER.
 */
#ifndef _DTF_NUMERIC_H_
#define _DTF_NUMERIC_H_ 1

#include <dtlDef.h>

/*
 * Arithmetic.  Operands and results are NUMERIC images in dtlDataValue
 * records; a result buffer holds 21 bytes.  A result may share its record
 * with an operand.  Results keep 20 base-100 digits, the 21st rounding half
 * away from zero; an exponent above 62 fails, one below -65 gives zero.
 */
stlStatus dtfNumericAddition( dtlDataValue  * aLeft,
                              dtlDataValue  * aRight,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack );
stlStatus dtfNumericSubtraction( dtlDataValue  * aLeft,
                                 dtlDataValue  * aRight,
                                 dtlDataValue  * aResult,
                                 stlErrorStack * aErrorStack );
stlStatus dtfNumericMultiplication( dtlDataValue  * aLeft,
                                    dtlDataValue  * aRight,
                                    dtlDataValue  * aResult,
                                    stlErrorStack * aErrorStack );
stlStatus dtfNumericDivision( dtlDataValue  * aDividend,
                              dtlDataValue  * aDivisor,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack );
stlStatus dtfNumericRounding( dtlDataValue  * aValue,
                              stlInt32        aScale,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack );

/* In-place accumulation, chosen by the operands' sign bits through gDtlNumericSum. */
typedef stlStatus (*dtfNumericSumFunc)( dtlDataValue  * aAccumulator,
                                        dtlDataValue  * aAddend,
                                        stlErrorStack * aErrorStack );

stlStatus dtfNumericSumNegaNega( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack );
stlStatus dtfNumericSumPosPos( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack );
stlStatus dtfNumericSum( dtlDataValue * aAccumulator, dtlDataValue * aAddend, stlErrorStack * aErrorStack );

/* [accumulator sign bit * 2 + addend sign bit] (bit 7 of byte 0, set = not negative) */
extern const dtfNumericSumFunc gDtlNumericSum[4];

/*
 * Number format models
 */
#define DTF_NUMBER_FORMAT_MAX_LENGTH   64
#define DTF_NUMBER_FORMAT_X_MAX_OUTPUT 63

/* Element flags of a compiled model. */
#define DTF_NUMBER_FLAG_DECIMAL     0x0002
#define DTF_NUMBER_FLAG_ZERO        0x0004   /* a "0" before the decimal point */
#define DTF_NUMBER_FLAG_BLANK       0x0008
#define DTF_NUMBER_FLAG_SIGN        0x0010
#define DTF_NUMBER_FLAG_MI          0x0020
#define DTF_NUMBER_FLAG_PR          0x0040
#define DTF_NUMBER_FLAG_DOLLAR      0x0080
#define DTF_NUMBER_FLAG_EEEE        0x0100
#define DTF_NUMBER_FLAG_V           0x0200
#define DTF_NUMBER_FLAG_RN          0x0400
#define DTF_NUMBER_FLAG_X           0x0800
#define DTF_NUMBER_FLAG_FM          0x1000

/* Keyword ids: the rows of dtfNumberFormattingKeyword. */
#define DTF_NUMBER_FMT_DOLLAR       0
#define DTF_NUMBER_FMT_COMMA        1
#define DTF_NUMBER_FMT_DECIMAL      2
#define DTF_NUMBER_FMT_ZERO         3
#define DTF_NUMBER_FMT_NINE         4
#define DTF_NUMBER_FMT_B            5
#define DTF_NUMBER_FMT_EEEE         6
#define DTF_NUMBER_FMT_FM           7
#define DTF_NUMBER_FMT_MI           8
#define DTF_NUMBER_FMT_PR           9
#define DTF_NUMBER_FMT_RN           10
#define DTF_NUMBER_FMT_S            11
#define DTF_NUMBER_FMT_V            12
#define DTF_NUMBER_FMT_X            13
#define DTF_NUMBER_FMT_B_LOWER      14
#define DTF_NUMBER_FMT_EEEE_LOWER   15
#define DTF_NUMBER_FMT_FM_LOWER     16
#define DTF_NUMBER_FMT_MI_LOWER     17
#define DTF_NUMBER_FMT_PR_LOWER     18
#define DTF_NUMBER_FMT_RN_LOWER     19
#define DTF_NUMBER_FMT_S_LOWER      20
#define DTF_NUMBER_FMT_V_LOWER      21
#define DTF_NUMBER_FMT_X_LOWER      22
#define DTF_NUMBER_FMT_KEYWORD_COUNT 23

typedef struct dtfNumberKeyword
{
    const stlChar * mKeyWord;
    stlUInt8        mKeyWordLen;
    stlInt32        mKeyWordId;
} dtfNumberKeyword;

extern const dtfNumberKeyword dtfNumberFormattingKeyword[DTF_NUMBER_FMT_KEYWORD_COUNT + 1];
extern const stlInt32 ( &DTF_NUMBER_FORMAT_INDEX )[256];

typedef struct dtfNumberFormatInfo dtfNumberFormatInfo;

typedef stlStatus (*dtfToCharFormatFunc)( dtlDataValue              * aValue,
                                          const dtfNumberFormatInfo * aFormatInfo,
                                          stlInt64                    aAvailableSize,
                                          stlChar                   * aResult,
                                          stlInt64                  * aLength,
                                          dtlFuncVector             * aVectorFunc,
                                          void                      * aVectorArg,
                                          stlErrorStack             * aErrorStack );

struct dtfNumberFormatInfo
{
    stlChar             mFormat[DTF_NUMBER_FORMAT_MAX_LENGTH + 1];
    stlUInt8            mFormatLen;
    stlUInt8            mIntDigitCount;     /* "0"/"9" before "."; V digits too */
    stlUInt8            mFracDigitCount;
    stlUInt8            mVDigitCount;
    stlUInt8            mCommaCount;
    stlUInt8            mXCount;
    stlInt8             mSignPosition;      /* -1 S first, 1 S last or MI, 0 neither */
    stlUInt32           mFlags;
    stlChar           * mFirstDigit;        /* into mFormat */
    stlUInt8            mLeadingZeroPos;
    stlUInt8            mLastFracZeroPos;
    dtfToCharFormatFunc mToCharFunc;
    stlBool             mFracDigitOdd;
    stlBool             mVDigitOdd;
    stlUInt8            mOutputLen;
    stlBool             mIsUpper;
};

static_assert( sizeof( stlBool ) == 1 );
static_assert( sizeof( dtfNumberFormatInfo ) == 112 );
static_assert( offsetof( dtfNumberFormatInfo, mFlags ) == 72 );
static_assert( offsetof( dtfNumberFormatInfo, mToCharFunc ) == 96 );

/* Renderers by value type id (slots 4, 5 and 7 only). */
extern const dtfToCharFormatFunc dtfToCharFormatFuncList[DTL_TYPE_MAX];
extern const dtfToCharFormatFunc dtfToCharVFormatFuncList[DTL_TYPE_MAX];
extern const dtfToCharFormatFunc dtfToCharEEEEFormatFuncList[DTL_TYPE_MAX];
extern const dtfToCharFormatFunc dtfToCharRNFormatFuncList[DTL_TYPE_MAX];
extern const dtfToCharFormatFunc dtfToCharXFormatFuncList[DTL_TYPE_MAX];

/*
 * TO_CHAR renderers (the dtfToCharFormatFunc form).  The text is written
 * from the start of aResult without a NUL; the buffer holds mOutputLen
 * bytes (8 for a REAL or DOUBLE that is not finite, written "INFINITY").
 * A smaller buffer fails with 12072 rather than being overrun.
 */
#define DTF_DECLARE_TO_CHAR_RENDERER( aName )                   \
    stlStatus aName( dtlDataValue              * aValue,        \
                     const dtfNumberFormatInfo * aFormatInfo,   \
                     stlInt64                    aAvailableSize,\
                     stlChar                   * aResult,       \
                     stlInt64                  * aLength,       \
                     dtlFuncVector             * aVectorFunc,   \
                     void                      * aVectorArg,    \
                     stlErrorStack             * aErrorStack )

DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharRealToFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharDoubleToFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharNumberToFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharRealToVFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharDoubleToVFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharNumberToVFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharRealToEEEEFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharDoubleToEEEEFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharNumberToEEEEFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharRealToRNFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharDoubleToRNFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharNumberToRNFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharRealToXFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharDoubleToXFormatString );
DTF_DECLARE_TO_CHAR_RENDERER( dtfToCharNumberToXFormatString );

/* "E", the exponent's sign and two digits (three from 100 on); *aLength is 4 or 5. */
stlStatus dtfNumberFmtSetEEEEExp( const dtfNumberFormatInfo * aFormatInfo,
                                  stlInt32                    aExponent,
                                  stlChar                   * aPosition,
                                  stlInt32                  * aLength );

/* The same text for the NUMBER renderer, placed to end at aOutputLength (one earlier before a trailing sign). */
stlStatus dtfNumberFmtSetEEEEExpForTempNumber( const dtfNumberFormatInfo * aFormatInfo,
                                               stlChar                   * aOutput,
                                               stlInt32                    aOutputLength,
                                               stlInt32                    aUnused,
                                               stlInt32                    aExponent,
                                               stlInt32                  * aExpLength );

/*
 * Sign writers.  The padded form writes the sign (or PR's brackets) at
 * aPosition, advancing it, or as the output's last character; the fill
 * form is called for the front and for the back and, where the padded
 * form would write a blank, writes nothing and lowers *aResultLength.
 */
stlStatus dtfNumberFmtSetSignForNormal( const dtfNumberFormatInfo * aFormatInfo,
                                        stlChar                   * aOutput,
                                        stlInt32                    aOutputLength,
                                        stlInt32                    aIsPositive,
                                        stlChar                   * aPosition,
                                        stlChar                  ** aNextPosition );
stlStatus dtfNumberFmtSetSignForFM( const dtfNumberFormatInfo * aFormatInfo,
                                    stlChar                   * aOutput,
                                    stlInt32                    aOutputLength,
                                    stlInt32                    aIsPositive,
                                    stlBool                     aIsFront,
                                    stlInt32                  * aResultLength,
                                    stlChar                   * aPosition,
                                    stlChar                  ** aNextPosition );

/* Roman numeral rows [case x 40 + group x 10 + digit] and the hexadecimal digits [upper x 16 + digit]. */
typedef struct dtfRomanNumeral
{
    const stlChar * mText;
    stlUInt8        mLength;
} dtfRomanNumeral;

extern const dtfRomanNumeral dtfRomanNumeralStringList[80];
extern const stlChar         dtfHexaToString[33];

/*
 * TO_NUMBER: rewrites aValue's text under a model compiled for TO_NUMBER as
 * a plain numeric literal (no NUL).  aResult holds 77 bytes for an X model,
 * the text's length plus 1 otherwise.  A text that does not fit fails with
 * 12006.
 */
#define DTF_TO_NUMBER_X_RESULT_SIZE  77

stlStatus dtfGetNumberLiteralFromString( dtlDataValue              * aValue,
                                         const dtfNumberFormatInfo * aFormatInfo,
                                         stlChar                   * aResult,
                                         stlInt64                  * aLength,
                                         dtlFuncVector             * aVectorFunc,
                                         void                      * aVectorArg,
                                         stlErrorStack             * aErrorStack );

stlStatus dtfGetNumberFormatInfoForToChar( dtlDataType           aDataType,
                                           const stlChar       * aFormatString,
                                           stlInt64              aFormatStringLength,
                                           dtfNumberFormatInfo * aFormatInfo,
                                           stlInt32              aFormatInfoBufferSize,
                                           dtlFuncVector       * aVectorFunc,
                                           void                * aVectorArg,
                                           stlErrorStack       * aErrorStack );
stlStatus dtfGetNumberFormatInfoForToNumber( dtlDataType           aDataType,
                                             const stlChar       * aFormatString,
                                             stlInt64              aFormatStringLength,
                                             dtfNumberFormatInfo * aFormatInfo,
                                             stlInt32              aFormatInfoBufferSize,
                                             dtlFuncVector       * aVectorFunc,
                                             void                * aVectorArg,
                                             stlErrorStack       * aErrorStack );
stlStatus dtfSetNumberFormatInfo( stlChar                * aPosition,
                                  const dtfNumberKeyword * aKeyWord,
                                  dtfNumberFormatInfo    * aFormatInfo,
                                  dtlFuncVector          * aVectorFunc,
                                  void                   * aVectorArg,
                                  stlErrorStack          * aErrorStack );
/* The keyword at aPosition of a compiled record's NUL-terminated model, or NULL. */
const dtfNumberKeyword * dtfGetNumberFormatKeyWord( const stlChar * aPosition );

#endif /* _DTF_NUMERIC_H_ */
