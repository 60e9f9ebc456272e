/*
 * strPrintf.h: the printf engine behind stlSnprintf, stlPrintf and kin.
 */
#ifndef _STR_PRINTF_H_
#define _STR_PRINTF_H_ 1

#include <stlDef.h>

/*
 * Output buffer: the engine writes at mCurPos and calls the flush function
 * when mCurPos reaches mEndPos (one before the last byte, kept for the NUL).
 * A NULL mCurPos only counts.
 */
typedef struct strVformatBuffer
{
    stlChar * mCurPos;
    stlChar * mEndPos;
} strVformatBuffer;

/* Empties the buffer (resets mCurPos); returns 0 to go on, -1 to stop. */
typedef stlInt32 (*strFlushFunc)( strVformatBuffer * aBuffer, void * aContext );

/*
 * Source strings that lay inside the destination are read from a copy:
 * a "%s" (or the format) at an address in [mLow, mHigh) is read at
 * mCopy + (address - mLow).
 */
typedef struct strSourceCopy
{
    const stlChar * mLow;
    const stlChar * mHigh;
    const stlChar * mCopy;
} strSourceCopy;

/* Formats; returns the count of characters produced, or -1 when stopped. */
stlInt64 strVformatter( strFlushFunc          aFlushFunc,
                        void                * aFlushContext,
                        strVformatBuffer    * aBuffer,
                        const stlChar       * aFormat,
                        va_list               aArgs,
                        const strSourceCopy * aSourceCopy );

/*
 * Finds the sources of a format (the format itself and every "%s" argument)
 * that overlap [aLow, aHigh); returns STL_TRUE with their covering span.
 */
stlBool strFindOverlappingSources( const stlChar  * aFormat,
                                   va_list          aArgs,
                                   const stlChar  * aLow,
                                   const stlChar  * aHigh,
                                   const stlChar ** aSpanLow,
                                   const stlChar ** aSpanHigh );

/*
 * Decimal digits of a finite non-negative double, exact, rounded half up
 * at the wanted digit (%e: precision + 1 digits; %f: precision digits after
 * the point).  At most STR_CVT_MAX_DIGITS digits are produced; the caller
 * pads with zeros beyond them.
 */
#define STR_CVT_MAX_DIGITS  328
#define STR_CVT_BUF_SIZE    330

stlInt32 strConvertDouble( stlFloat64  aValue,
                           stlInt32    aPrecision,
                           stlBool     aExpForm,
                           stlChar   * aDigits,
                           stlInt32  * aDecimalPoint );

#endif /* _STR_PRINTF_H_ */
