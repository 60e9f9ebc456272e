/*
 * dtfDateTime.h: the datetime format engine: keyword and name tables,
 * the renderer, the parser, the typed-literal readers and Unix time.
 * Internal to the data-type layer.
 */
#ifndef _DTF_DATE_TIME_H_
#define _DTF_DATE_TIME_H_ 1

#include <dtdDateTime.h>

/*
 * Keyword ids.  Ids 0..56 are the rows of the upper-case and capitalised
 * keywords; the lower-case keywords whose output has letters have ids of
 * their own (their row numbers), the others share their upper-case twin's.
 * The renderer dispatches on the id.
 */
enum dtfDateTimeKeywordId
{
    /* The values match row positions in dtfDateTimeFormattingKeyword: "A.D." is row 0 and "Am" is
       row 4. Inserting a row shifts the position of each row after it, and the compile-time check
       in the keyword source compares first letters only, not ids, so the numbers here have to be
       brought into step by hand. */
    DTF_KW_A_D_ = 0, DTF_KW_A_M_ = 1, DTF_KW_AD = 2, DTF_KW_AM = 3, DTF_KW_Am = 4,
    DTF_KW_B_C_ = 5, DTF_KW_BC = 6, DTF_KW_CC = 7, DTF_KW_DAY = 8, DTF_KW_Day = 9,
    DTF_KW_DDD = 10, DTF_KW_DD = 11, DTF_KW_DY = 12, DTF_KW_Dy = 13, DTF_KW_D = 14,
    DTF_KW_FF1 = 15, DTF_KW_FF2 = 16, DTF_KW_FF3 = 17, DTF_KW_FF4 = 18, DTF_KW_FF5 = 19,
    DTF_KW_FF6 = 20, DTF_KW_FF = 21, DTF_KW_HH24 = 22, DTF_KW_HH12 = 23, DTF_KW_HH = 24,
    /* The ISO group, IW to I, has rows that are marked as not allowed for input, so these ids
       belong to rendering models. */
    DTF_KW_IW = 25, DTF_KW_IYYY = 26, DTF_KW_IYY = 27, DTF_KW_IY = 28, DTF_KW_I = 29,
    DTF_KW_J = 30, DTF_KW_MI = 31, DTF_KW_MM = 32, DTF_KW_MONTH = 33, DTF_KW_Month = 34,
    DTF_KW_MON = 35, DTF_KW_Mon = 36, DTF_KW_P_M_ = 37, DTF_KW_PM = 38, DTF_KW_Pm = 39,
    DTF_KW_Q = 40, DTF_KW_RM = 41, DTF_KW_Rm = 42, DTF_KW_RRRR = 43, DTF_KW_RR = 44,
    DTF_KW_SSSSS = 45, DTF_KW_SYYYY = 46, DTF_KW_SS = 47, DTF_KW_TZH = 48, DTF_KW_TZM = 49,
    DTF_KW_WW = 50, DTF_KW_W = 51, DTF_KW_Y_YYY = 52, DTF_KW_YYYY = 53, DTF_KW_YYY = 54,
    DTF_KW_YY = 55, DTF_KW_Y = 56,
    /* From here on a lower-case keyword has its own id only if its letters show in the output.
       "day" is row 64 and has id 64, while "cc" is row 63 but carries DTF_KW_CC, 7. That is why
       63, 65, 66 and others are missing from the list. */
    DTF_KW_a_d_ = 57, DTF_KW_a_m_ = 58, DTF_KW_ad = 59, DTF_KW_am = 60, DTF_KW_b_c_ = 61,
    DTF_KW_bc = 62, DTF_KW_day = 64, DTF_KW_dy = 67, DTF_KW_month = 87, DTF_KW_mon = 88,
    DTF_KW_p_m_ = 89, DTF_KW_pm = 90, DTF_KW_rm = 92,
    /* One more than the largest id, 92 for "rm". It is not the number of ids, because the
       lower-case range has gaps; an array indexed by id needs this many slots. */
    DTF_KW_ID_MAX = 93
};

/* 57 upper-case and capitalised rows, 0 to 56, plus 50 lower-case rows, 57 to 106. The closing row
   with a NULL text is not counted, which is why the table is declared with one element more. */
#define DTF_DATETIME_KEYWORD_COUNT  107

/* Groups and categories of keywords. */
#define DTF_KW_GROUP_ORDINARY   0
/* Carried by DDD, DD, D, MM, the month names, the Roman months and the year keywords. It is
   narrower than the date category: DAY, DY, J, CC, Q, WW and W are of that category but stay in
   the ordinary group. */
#define DTF_KW_GROUP_DATE       1
/* Carried by IW, IYYY, IYY, IY and I. The keyword rows write groups and categories as plain
   numbers rather than through these macros, so changing a value here means changing the rows too. */
#define DTF_KW_GROUP_ISO_WEEK   2

/* Categories start at 1, so the 0 in the closing row of the keyword table is none of them. The era
   markers, AD and BC in each spelling, count as date. */
#define DTF_KW_CATEGORY_DATE    1
/* Covers the hours, minutes, seconds, seconds of the day and fractions, and also the AM and PM
   markers. */
#define DTF_KW_CATEGORY_TIME    2
/* Carried by TZH and TZM alone, in both cases. */
#define DTF_KW_CATEGORY_ZONE    3

/* One row of the keyword table. The text and its length serve the matching of a format model; the
   other fields describe what the keyword stands for once it has been found. */
struct dtfDateTimeKeyword
{
    /* NULL only in the closing row, which is what ends a walk through the table. */
    const stlChar * mText;
    /* Length of the keyword itself, not of its output: "DAY" has 3 here and 9 in mMaxLength, the
       width of "WEDNESDAY". */
    stlUInt8        mLength;
    stlUInt8        mMaxLength;     /* widest output; the digit width the parser reads */
    /* Not unique across rows: "YYYY" and "yyyy" both carry DTF_KW_YYYY, since digits look the same
       in either case. */
    stlInt32        mId;
    /* 1 where the value is plain digits. SYYYY, TZH and Y,YYY have 0 although they stand for
       numbers, so a 0 does not mean that the keyword is a name. */
    stlInt32        mIsNumeric;
    /* One of the DTF_KW_GROUP values. */
    stlInt32        mGroup;
    /* One of the DTF_KW_CATEGORY values. */
    stlInt32        mCategory;
    /* 0 for CC, Q, WW, W and the ISO week keywords, none of which fixes a date alone; 1 for every
       other keyword row. */
    stlInt32        mIsInputAllowed;
};

/* The extern declaration matters to the definition as well: a const array at namespace scope would
   otherwise be local to its source file. The additional element is the closing row. */
extern const dtfDateTimeKeyword dtfDateTimeFormattingKeyword[DTF_DATETIME_KEYWORD_COUNT + 1];
/* Maps a first byte to the first keyword row that begins with it, or to -1. Case counts: 'D' gives
   8 and 'd' gives 64. Index it with an unsigned byte, since a negative char would fall before the
   array. */
extern const stlInt32 DTF_DATETIME_FORMAT_INDEX[256];
/* Holds 0 for an accepted character and -1 for the rest, so its values are not row numbers and a
   plain truth test would read them the wrong way round. */
extern const stlInt32 DTF_DATETIME_FORMAT_SPECIAL_CHAR_INDEX[256];

/* Taking stlUInt8 turns a negative char into 128..255, so the lookup stays inside the 256 entries.
   Those upper bytes are never punctuation, nor are the double quote and the ampersand. */
inline stlBool dtfIsPunctuation( stlUInt8 aChar )
{
    return ( DTF_DATETIME_FORMAT_SPECIAL_CHAR_INDEX[aChar] == 0 ) ? STL_TRUE : STL_FALSE;
}

/* Finds the keyword that aText begins with; text after it is ignored, so the caller can step on by
   mLength. Returns NULL if none begins there, which includes empty text. The result points into
   the constant table and must not be freed. */
const dtfDateTimeKeyword * dtfGetDateTimeFormatKeyWord( const stlChar * aText );

/*
 * Names.  Rendering writes the padded text, parsing compares the unpadded.
 */
typedef struct dtfDateTimeNameString
{
    /* The padded text; NULL marks the closing row of a name table. */
    const stlChar * mStr;
    /* Length without the padding: 3 for "MAY      ". */
    stlUInt8        mStrLen;
    /* Length with the padding, the same for each name of one table: 9 for full month and day
       names, 4 for Roman months, 3 for abbreviations. It equals mMaxLength of the matching
       keyword. */
    stlUInt8        mPaddedLen;
    /* 1 to 12 for months, 0 (Sunday) to 6 (Saturday) for days. The closing row also has 0, so it
       must be recognised by its NULL text and not by this value. */
    stlUInt16       mValue;
} dtfDateTimeNameString;

/* Twelve names and a closing row, counted from 0: month m is at index m - 1. */
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_FIRST_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_LOWER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MON_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MON_FIRST_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_MON_LOWER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_FIRST_UPPER_STR[13];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_LOWER_STR[13];
/* Seven names and a closing row. Here the index equals the value, so weekday d is at index d,
   unlike the month tables. */
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_UPPER_STR[8];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_FIRST_UPPER_STR[8];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_LOWER_STR[8];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DY_UPPER_STR[8];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DY_FIRST_UPPER_STR[8];
extern const dtfDateTimeNameString DTF_DATETIME_FMT_DY_LOWER_STR[8];

/* Indexed by a value from 0 to 99, giving two digits and a NUL: entry 7 is "07". A larger value
   has to be split first, as 2024 into 20 and 24. */
extern const stlChar gDtfTwoDigitString[100][3];

/* Scale of a fraction of n digits to microseconds: 10^(6 - n). */
extern const stlInt64 dtfFractionalSecondAdjustScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1];

/* The most characters a datetime takes as text; the wide renderer's scratch. */
#define DTF_DATETIME_TO_CHAR_SCRATCH_SIZE   560
#define DTF_DATETIME_FROM_WCHAR_SCRATCH_SIZE 8000

/*
 * The clock the parser reads for today's date.  A test may point it at a
 * fixed time; everything else leaves it at stlNow.
 */
typedef stlTime (*dtfCurrentTimeFunc)();
/* One modifiable global: a replacement stays in force for later parses until stlNow is put back. */
extern dtfCurrentTimeFunc gDtfCurrentTimeFunc;

/*
 * Rendering
 */
stlStatus dtfDateTimeToChar( dtlDateTimeFormatInfo * aFormatInfo,
                             dtlExpTime            * aDtlExpTime,
                             stlInt32                aFractionalSecond,
                             stlInt32              * aTimeZone,
                             stlInt64                aAvailableSize,
                             stlChar               * aResult,
                             stlInt64              * aLength,
                             dtlFuncVector         * aVectorFunc,
                             void                  * aVectorArg,
                             stlErrorStack         * aErrorStack );
/* Takes the arguments of dtfDateTimeToChar plus the encoding. The result is untyped because the
   width of a character depends on aEncoding. */
stlStatus dtfDateTimeToWCharString( dtlUnicodeEncoding      aEncoding,
                                    dtlDateTimeFormatInfo * aFormatInfo,
                                    dtlExpTime            * aDtlExpTime,
                                    stlInt32                aFractionalSecond,
                                    stlInt32              * aTimeZone,
                                    stlInt64                aAvailableSize,
                                    void                  * aResult,
                                    stlInt64              * aLength,
                                    dtlFuncVector         * aVectorFunc,
                                    void                  * aVectorArg,
                                    stlErrorStack         * aErrorStack );

/* Whether a compiled model is the default DATE model, whose plain shapes dtfReadDefaultDate reads. */
stlBool dtfIsDefaultDateFormat( const dtlDateTimeFormatInfo * aFormatInfo );
/* "YYYY-MM-DD" or "YYYY-MM-DD HH:MI:SS" with every field in range; STL_FALSE for any other text. */
stlBool dtfReadDefaultDate( const stlChar * aText, stlInt64 aLength, dtlExpTime * aDtlExpTime );

/*
 * Parsing.  dtfToDateTimeFromString reads the plain shapes of the default
 * DATE model directly and hands everything else to the model's
 * interpreter, dtfToDateTimeByFormat.
 */
stlStatus dtfToDateTimeByFormat( dtlDataType             aDataType,
                                 const stlChar         * aDateTimeString,
                                 stlInt64                aDateTimeStringLength,
                                 dtlDateTimeFormatInfo * aFormatInfo,
                                 dtlExpTime            * aDtlExpTime,
                                 stlInt32              * aFractionalSecond,
                                 stlInt32              * aTimeZone,
                                 dtlFuncVector         * aVectorFunc,
                                 void                  * aVectorArg,
                                 stlErrorStack         * aErrorStack );
stlStatus dtfToDateTimeFromString( dtlDataType             aDataType,
                                   const stlChar         * aDateTimeString,
                                   stlInt64                aDateTimeStringLength,
                                   dtlDateTimeFormatInfo * aFormatInfo,
                                   dtlExpTime            * aDtlExpTime,
                                   stlInt32              * aFractionalSecond,
                                   stlInt32              * aTimeZone,
                                   dtlFuncVector         * aVectorFunc,
                                   void                  * aVectorArg,
                                   stlErrorStack         * aErrorStack );
/* The counterpart of dtfToDateTimeFromString for wide text: aDateTimeString is untyped because
   aEncoding decides how its characters are laid out. The outputs are the same three: broken-down
   time, fraction and time zone. */
stlStatus dtfToDateTimeFromWCharString( dtlUnicodeEncoding      aEncoding,
                                        dtlDataType             aDataType,
                                        const void            * aDateTimeString,
                                        stlInt64                aDateTimeStringLength,
                                        dtlDateTimeFormatInfo * aFormatInfo,
                                        dtlExpTime            * aDtlExpTime,
                                        stlInt32              * aFractionalSecond,
                                        stlInt32              * aTimeZone,
                                        dtlFuncVector         * aVectorFunc,
                                        void                  * aVectorArg,
                                        stlErrorStack         * aErrorStack );
/* Reads one number for one element of a compiled model. Value, significant digits, leading zeros
   and characters consumed come back separately, because the value alone cannot tell "7" from
   "007". */
stlStatus dtfToDateTimeGetIntValueFromParseString( const dtlDateTimeFormat        * aFormat,
                                                   const stlChar                  * aPosition,
                                                   const stlChar                  * aEnd,
                                                   const dtlDateTimeFormatElement * aElement,
                                                   stlInt32                       * aValue,
                                                   stlInt32                       * aSignificantDigits,
                                                   stlInt32                       * aLeadingZeros,
                                                   stlInt32                       * aConsumed,
                                                   dtlFuncVector                  * aVectorFunc,
                                                   void                           * aVectorArg,
                                                   stlErrorStack                  * aErrorStack );

/*
 * Typed literals
 */
stlStatus dtfToDateInfoFromTypedLiteral( dtlDataType       aDataType,
                                         const stlChar   * aString,
                                         stlInt64          aStringLength,
                                         dtlExpTime      * aDtlExpTime,
                                         const stlChar  ** aRest,
                                         stlInt64        * aRestLength,
                                         dtlFuncVector   * aVectorFunc,
                                         void            * aVectorArg,
                                         stlErrorStack   * aErrorStack );
/* Takes text in the same form in which dtfToDateInfoFromTypedLiteral hands back its rest, and
   returns a rest of its own, so date, time and zone can be read one after another from one
   literal. */
stlStatus dtfToTimeInfoFromTypedLiteral( dtlDataType       aDataType,
                                         const stlChar   * aString,
                                         stlInt64          aStringLength,
                                         dtlExpTime      * aDtlExpTime,
                                         stlInt32        * aFractionalSecond,
                                         const stlChar  ** aRest,
                                         stlInt64        * aRestLength,
                                         dtlFuncVector   * aVectorFunc,
                                         void            * aVectorArg,
                                         stlErrorStack   * aErrorStack );
/* Has no rest to return, which makes it the last step of a typed literal. */
stlStatus dtfToTimeZoneInfoFromTypedLiteral( dtlDataType     aDataType,
                                             const stlChar * aString,
                                             stlInt64        aStringLength,
                                             stlInt32      * aTimeZone,
                                             dtlFuncVector * aVectorFunc,
                                             void          * aVectorArg,
                                             stlErrorStack * aErrorStack );
/* Answers yes or no only: it has no error stack and does not report where a zone was found. */
stlBool   dtfIsExistTimeZoneStr( const stlChar * aString, stlInt64 aStringLength, stlInt8 aHasDatePart );
/* The typed-literal counterpart of dtfToDateTimeGetIntValueFromParseString. A literal has no
   compiled model, so a keyword row describes the expected number in place of a format and an
   element. */
stlStatus dtfToDateTimeGetIntValueFromDateTimeTypedLiteral( const stlChar            * aPosition,
                                                            const stlChar            * aEnd,
                                                            const dtfDateTimeKeyword * aKeyword,
                                                            stlInt32                 * aValue,
                                                            stlInt32                 * aSignificantDigits,
                                                            stlInt32                 * aLeadingZeros,
                                                            stlInt32                 * aConsumed,
                                                            dtlFuncVector            * aVectorFunc,
                                                            void                     * aVectorArg,
                                                            stlErrorStack            * aErrorStack );

/*
 * Unix time
 */
stlStatus dtfFromTimestampToStlTime( const dtlTimestampType * aTimestamp,
                                     stlTime                * aStlTime,
                                     dtlFuncVector          * aVectorFunc,
                                     void                   * aVectorArg,
                                     stlErrorStack          * aErrorStack );

#endif /* _DTF_DATE_TIME_H_ */
