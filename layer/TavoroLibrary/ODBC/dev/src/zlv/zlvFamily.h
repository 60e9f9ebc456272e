/*
 * zlvFamily.h: pieces the server-to-C conversion families share
 * (zlvFamilyCommon.cpp): the two shapes of a member, the errors they push
 * alike, the integer C types' ranges, whole-or-nothing writes, ASCII text
 * as UTF-16, and the interval targets (leading precision,
 * SQL_INTERVAL_STRUCT, interval text, interval counts).
 */
#ifndef _ZLV_FAMILY_H_
#define _ZLV_FAMILY_H_ 1

#include <zlDef.h>
#include <zlvConvert.h>

/*
 * A member whose worker runs once the read-offset test has found
 * something to convert; the worker checks the image.
 */
#define ZLV_SQL_TO_C_MEMBER( aName, aCall )                                      \
    ZLV_DECLARE_SQL_TO_C( aName )                                                \
    {                                                                            \
        (void)aStmt;                                                             \
        (void)aValueBlock;                                                       \
        (void)aTargetValuePtr;                                                   \
        (void)aIndicator;                                                        \
        (void)aArdRec;                                                           \
        (void)aIpdRec;                                                           \
                                                                                 \
        if( zlvBeginSqlToC( aDataValue, aOffset, aReturn ) == STL_FALSE )        \
        {                                                                        \
            return STL_SUCCESS;                                                  \
        }                                                                        \
        return aCall;                                                            \
    }

/* A member whose worker runs the read-offset test and checks the image itself. */
#define ZLV_SQL_TO_C_WORKER( aName, aWorkerCall )                                \
    ZLV_DECLARE_SQL_TO_C( aName )                                                \
    {                                                                            \
        (void)aStmt;                                                             \
        (void)aValueBlock;                                                       \
        (void)aIpdRec;                                                           \
        return aWorkerCall;                                                      \
    }

/* 22003 with the whole-part detail; always STL_FAILURE. */
stlStatus zlvPushWholeTruncated( stlErrorStack * aErrorStack );

/* 01S07 with the fraction detail. */
void zlvPushFractionTruncated( stlErrorStack * aErrorStack );

/*
 * End of a fixed-size member that may have dropped a fraction: 01S07 when
 * aTruncated, then zlvEndFixedSqlToC.
 */
void zlvEndFractionSqlToC( const dtlDataValue * aDataValue,
                           stlInt64           * aOffset,
                           SQLLEN             * aIndicator,
                           SQLLEN               aLength,
                           stlBool              aTruncated,
                           SQLRETURN          * aReturn,
                           stlErrorStack      * aErrorStack );

/* A SQL_NUMERIC_STRUCT scale fits its byte (-128 to 127), else 22003. */
stlStatus zlvCheckNumericScale( stlInt64 aScale, stlErrorStack * aErrorStack );

/*
 * The integer C types: the range as its least value and its span
 * (max - min, as an unsigned offset), the width in bytes, the signedness.
 */
typedef struct zlvIntegerRange
{
    stlInt64  mMin;
    stlUInt64 mSpan;
    stlInt32  mWidth;
    stlBool   mSigned;
} zlvIntegerRange;

extern const zlvIntegerRange gZlvRangeBit;
extern const zlvIntegerRange gZlvRangeUTinyInt;
extern const zlvIntegerRange gZlvRangeSTinyInt;
extern const zlvIntegerRange gZlvRangeUShort;
extern const zlvIntegerRange gZlvRangeSShort;
extern const zlvIntegerRange gZlvRangeULong;
extern const zlvIntegerRange gZlvRangeSLong;
extern const zlvIntegerRange gZlvRangeUBigInt;
extern const zlvIntegerRange gZlvRangeSBigInt;

/* The range of an integer C type (SQL_C_SBIGINT for any other). */
const zlvIntegerRange * zlvGetIntegerRange( SQLSMALLINT aCType );

/* Whether a 64-bit signed value has a value in the range. */
stlBool zlvIsInIntegerRange( stlInt64 aValue, const zlvIntegerRange * aRange );

/* Stores an accepted value in aWidth bytes (low-order bytes, host order, unaligned). */
void zlvStoreInteger( stlInt64 aValue, stlInt32 aWidth, void * aTarget );

/* A short ASCII text as UTF-16 code units and a zero unit, bytewise; the caller checked the room. */
void zlvWriteAsciiWide( void * aBuffer, const stlChar * aText, stlInt64 aLength );

/*
 * aSize bytes (a text with its terminator, or an image) into the
 * application's buffer, whole or 22003; StrLen_or_Ind receives aLength.
 */
stlStatus zlvWriteWhole( const void    * aBytes,
                         stlInt64        aSize,
                         SQLLEN          aLength,
                         stlBool         aLongVarying,
                         dtlDataValue  * aDataValue,
                         stlInt64      * aOffset,
                         void          * aTargetValuePtr,
                         SQLLEN        * aIndicator,
                         zldDescRec    * aArdRec,
                         SQLRETURN     * aReturn,
                         stlErrorStack * aErrorStack );

/* The checked server image as it is, whole or 22003. */
stlStatus zlvImageToBinary( stlBool         aLongVarying,
                            dtlDataValue  * aDataValue,
                            stlInt64      * aOffset,
                            void          * aTargetValuePtr,
                            SQLLEN        * aIndicator,
                            zldDescRec    * aArdRec,
                            SQLRETURN     * aReturn,
                            stlErrorStack * aErrorStack );

/*
 * An interval column's leading precision from its value block, the
 * not-applicable marker (or no block) taken as the largest; outside 1 to
 * 6 an error naming the column's type.
 */
stlStatus zlvGetLeadingPrecision( zlcValueBlockNode * aValueBlock,
                                  dtlDataType         aType,
                                  stlInt64          * aPrecision,
                                  stlErrorStack     * aErrorStack );

/* Clears an interval structure and gives it its type and sign. */
void zlvInitInterval( SQL_INTERVAL_STRUCT * aInterval, SQLINTERVAL aType, stlBool aIsNegative );

/*
 * A signed count into a single-field interval structure of aType: the
 * magnitude must have fewer digits than aLeadingPrecision allows and fit
 * SQLUINTEGER, else 22015 and the structure is left as it was.
 */
stlStatus zlvMakeSingleFieldInterval( SQL_INTERVAL_STRUCT * aInterval,
                                      SQLINTERVAL           aType,
                                      stlInt64              aValue,
                                      stlInt32              aLeadingPrecision,
                                      stlErrorStack       * aErrorStack );

/* The longest interval text: sign, six leading digits, " hh:mm:ss", ".", six fraction digits. */
#define ZLV_INTERVAL_TEXT_MAX  ( 1 + DTL_INTERVAL_MAX_LEADING_PRECISION + 9 + 1 + DTL_FRACTIONAL_SECOND_MAX_PRECISION )

/*
 * Interval text (SQL_C_CHAR, SQL_C_LONGVARCHAR, SQL_C_WCHAR) at the
 * column's precisions: the whole part, aWidth characters, fits or 22003;
 * only fraction digits are ever cut, with 01004.  Wide text is the same
 * characters, one code unit each.
 */
stlStatus zlvIntervalToText( zlsStmt       * aStmt,
                             SQLSMALLINT     aCType,
                             stlInt64        aLeadingPrecision,
                             stlInt64        aFractionalPrecision,
                             stlInt64        aWidth,
                             dtlDataValue  * aDataValue,
                             stlInt64      * aOffset,
                             void          * aTargetValuePtr,
                             SQLLEN        * aIndicator,
                             zldDescRec    * aArdRec,
                             SQLRETURN     * aReturn,
                             stlErrorStack * aErrorStack );

/*
 * An interval's count in its unit (aCount, a magnitude, with aIsNegative)
 * into SQL_C_NUMERIC or an integer C type.  aFraction is the part below
 * the unit in microseconds: kept by SQL_C_NUMERIC as far as its scale
 * allows when aSeconds, dropped by the integers with 01S07.  The caller
 * checked the SQL_C_NUMERIC scale.
 */
stlStatus zlvIntervalCountToC( zlsStmt       * aStmt,
                               SQLSMALLINT     aCType,
                               stlInt64        aCount,
                               stlBool         aIsNegative,
                               stlBool         aSeconds,
                               stlInt32        aFraction,
                               dtlDataValue  * aDataValue,
                               stlInt64      * aOffset,
                               void          * aTargetValuePtr,
                               SQLLEN        * aIndicator,
                               zldDescRec    * aArdRec,
                               SQLRETURN     * aReturn,
                               stlErrorStack * aErrorStack );

#endif /* _ZLV_FAMILY_H_ */
