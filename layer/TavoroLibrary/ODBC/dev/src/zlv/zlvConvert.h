/*
 * zlvConvert.h: every conversion between a server value and an
 * application buffer, the two lookups that choose them, the
 * SQL_NUMERIC_STRUCT builders and the result conventions the conversions
 * share (read offset, return code, StrLen_or_Ind, warnings and details).
 */
#ifndef _ZLV_CONVERT_H_
#define _ZLV_CONVERT_H_ 1

#include <zlDef.h>
#include <zlv.h>

/*
 * Detail texts, pushed with the row named beside each.
 * Server to application:
 */
#define ZLV_DETAIL_TEXT_TRUNCATED   /* 19033 */ \
    "String or binary data returned for a column resulted in the truncation of nonblank character or non-NULL binary data. If it was a string value, it was right-truncated."
/* A loss behind the decimal point or below the second, where the rest of the value still arrives.
   Reading 12.75 into an integer buffer is such a case: 12 is kept and .75 is lost. Digits lost in
   front of the point belong to ZLV_DETAIL_WHOLE_TRUNCATED instead. */
#define ZLV_DETAIL_FRACTION_TRUNCATED   /* 19035 */ \
    "The data returned for a column was truncated. For numeric data types, the fractional part of the number was truncated. For time, timestamp, and interval data types that contain a time component, the fractional part of the time was truncated."
/* Row 19032 is shared by this text, the two scale texts below and two parameter texts further
   down, so the code by itself does not tell the cases apart; the detail does. A whole-part loss
   is, for instance, 300 read into an unsigned one-byte integer, whose range ends at 255. */
#define ZLV_DETAIL_WHOLE_TRUNCATED   /* 19032 */ \
    "Returning the numeric value as numeric or string for one or more bound columns would have caused the whole (as opposed to fractional) part of the number to be truncated."
/* Concerns the form of the text and not its size: "abc" read as a number has no value that could
   be truncated, while "300" read into one byte is a valid literal that does not fit and belongs to
   ZLV_DETAIL_WHOLE_TRUNCATED. */
#define ZLV_DETAIL_INVALID_LITERAL   /* 19034 */ \
    "The C type was an exact or approximate numeric, a datetime, or an interval data type; the SQL type of the column was a character data type; and the value in the column was not a valid literal of the bound C type."
/* The leading field of an interval has a precision counted in digits. With a precision of two
   digits 99 days can be held, but 123 days would lose a significant digit, and that is the
   situation this text describes. */
#define ZLV_DETAIL_LEADING_FIELD_LOSS   /* 19031 */ \
    "Assigning from an exact numeric or interval SQL type to an interval C type caused a loss of significant digits in the leading field."
/* Pushed under the same row as the text above, 19031, but with another meaning: here the target
   interval has no way to express the value at all, whereas the other text speaks of a leading
   field with too few digits. */
#define ZLV_DETAIL_NO_INTERVAL_REPRESENTATION   /* 19031 */ \
    "When fetching data to an interval C type, there was no representation of the value of the SQL type in the interval C type."
/* The limits are those of the scale member of SQL_NUMERIC_STRUCT, which is one signed byte. The
   builders below take the scale as stlInt16, so a scale such as 200, which the structure cannot
   hold, can still reach them as a number and be recognised. */
#define ZLV_DETAIL_SCALE_OUT_OF_RANGE   /* 19032 */ \
    "Specified scale value is out of range( -128 to 127 )"
/* the NUMBER to SQL_C_NUMERIC member's own wording */
#define ZLV_DETAIL_NUMBER_SCALE_OUT_OF_RANGE   /* 19032 */ \
    "Specified scale value is out of range( -128 to 127)"
/* ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE (19030): zlv.h */

/* Application to server: */
#define ZLV_DETAIL_PARAM_TRUNCATED   /* 19023 */ \
    "The assignment of a character or binary value to a column resulted in the truncation of nonblank (character) or non-null (binary) characters or bytes."
/* A datetime that became invalid through computation. ZLV_DETAIL_INVALID_DATETIME_PARAM, pushed
   with 19037, is the neighbouring case in which the structure bound by the application is already
   invalid, for example with month 13. Exchanging the two would send the application looking in the
   wrong place. */
#define ZLV_DETAIL_DATETIME_OVERFLOW   /* 19036 */ \
    "The prepared statement associated with the StatementHandle contained an SQL statement that contained a datetime expression that, when computed, resulted in a date, time, or timestamp structure that was invalid."
/* Rows 19031, 19032 and 19034 occur in both directions, each with wording of its own per
   direction. A member that fills a parameter takes the text from this half of the list, because
   the fetch-side wording speaks of a returned column. */
#define ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS   /* 19031 */ \
    "*StatementText contained an exact numeric or interval parameter that, when converted to an interval SQL data type, caused a loss of significant digits."
/* Parameter counterpart of ZLV_DETAIL_WHOLE_TRUNCATED: the number is well formed, but the column
   is too narrow for the digits before its decimal point. A bound 1234 for a column with room for
   three whole digits is one example. */
#define ZLV_DETAIL_PARAM_WHOLE_TRUNCATED   /* 19032 */ \
    "The prepared statement associated with the StatementHandle contained a bound numeric parameter, and the parameter value caused the whole (as opposed to fractional) part of the number to be truncated when assigned to the associated table column."
/* Here the bound SQL_NUMERIC_STRUCT is refused for its own contents, before the size of the column
   matters. By the rule in the text, precision 3 with scale 5 is invalid, since the scale may not
   be greater than the precision. */
#define ZLV_DETAIL_INVALID_NUMERIC_STRUCT   /* 19032 */ \
    "The supplied value is not a valid instance of data type numeric. Check the source data for invalid values. An example of an invalid value is data of numeric type with scale greater than precision."
/* Row 19034 for the parameter direction. The wording names the C type, the SQL type and the
   literal just as ZLV_DETAIL_INVALID_LITERAL does; what differs is that it refers to the statement
   text and not to a value being fetched. */
#define ZLV_DETAIL_PARAM_INVALID_LITERAL   /* 19034 */ \
    "*StatementText contained a C type that was an exact or approximate numeric, a datetime, or an interval data type; the SQL type of the column was a character data type; and the value in the column was not a valid literal of the bound C type."
/* Covers dates, times and timestamps with one text, so the detail does not say which of the three
   was wrong. The word "respectively" in it ties each kind of structure to its own kind of error. */
#define ZLV_DETAIL_INVALID_DATETIME_PARAM   /* 19037 */ \
    "The prepared statement associated with the StatementHandle contained an SQL statement that contained a date, time, or timestamp structure as a bound parameter, and the parameter was, respectively, an invalid date, time, or timestamp."
/* ZLV_DETAIL_PARAM_NOT_CONVERTIBLE (19030): zlv.h;
 * ZLV_DETAIL_NEGATIVE_LENGTH, ZLV_DETAIL_BAD_TEXT_LENGTH (19007): zlv.h */

/* StrLen_or_Ind of the fixed-size targets. */
#define ZLV_LENGTH_NUMERIC        19
/* Year, month and day of SQL_DATE_STRUCT at two bytes each: 3 * 2 = 6. zlvConvertCommonCell
   reports this figure too, in place of the length the value has in the server's form. */
#define ZLV_LENGTH_DATE           6
/* Hour, minute and second at two bytes each, again 6. SQL_TIME_STRUCT has no fraction member, so a
   time with fractional seconds cannot be carried completely by a target of this length. */
#define ZLV_LENGTH_TIME           6
/* Six two-byte fields from year to second make 12 bytes, and the four-byte fraction brings the sum
   to 16. The fraction of SQL_TIMESTAMP_STRUCT counts billionths of a second, so half a second is
   500000000. */
#define ZLV_LENGTH_TIMESTAMP      16
/* The two bytes between 14 and 16 are padding. Replacing this constant with sizeof of the
   structure would change the StrLen_or_Ind that applications see from 14 to 16. */
#define ZLV_LENGTH_TIME_TZ        14   /* sum of the fields; the struct is 16 bytes */
/* Four bytes more than ZLV_LENGTH_TIMESTAMP. In contrast to the time with time zone above, no
   difference between the sum of the fields and the size of the structure is noted for this one. */
#define ZLV_LENGTH_TIMESTAMP_TZ   20
/* SQL_INTERVAL_STRUCT has the same size for each interval type: four bytes of type, two of sign,
   two of padding, and a union whose largest member holds five four-byte fields, 8 + 20 = 28. A
   YEAR interval therefore reports 28 just as a DAY TO SECOND interval does. */
#define ZLV_LENGTH_INTERVAL       28

/*
 * The lookups: store the conversion of the pair into the slot, or the
 * placeholder with 07006 pushed.
 */
stlStatus zlvGetSqlToCFunc( zlsStmt       * aStmt,
                            dtlDataValue  * aDataValue,
                            SQLSMALLINT     aCType,
                            zlvSqlToCFunc * aFuncPtr,
                            stlErrorStack * aErrorStack );
/* The two lookups start from different things. Fetching picks the member from the server's value,
   passed as aDataValue, and the C type; this one picks it from the C type and the SQL type code
   named for the parameter. In both cases the result is a function pointer, so the choice can be
   made once and used for many rows. */
stlStatus zlvGetCToSqlFunc( zlsStmt       * aStmt,
                            SQLSMALLINT     aCType,
                            SQLSMALLINT     aSqlType,
                            zlvCToSqlFunc * aFuncPtr,
                            stlErrorStack * aErrorStack );

/*
 * Shared result conventions (zlvConvertCommon.cpp).
 */

/* Pushes one error (level 1) or one warning (level 2) with a detail text. */
void zlvPushConvertError( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack );
/* Takes the same arguments as the error variant and returns nothing, so pushing a warning does not
   change the return code by itself. The member has to remember that it warned and pass that on, as
   aWarned to zlvEndFixedSqlToC, or the application would get SQL_SUCCESS with an unannounced
   diagnostic. */
void zlvPushConvertWarning( stlInt32 aErrorCode, const stlChar * aDetail, stlErrorStack * aErrorStack );

/*
 * Start of every server-to-application member: the return code becomes
 * SQL_ERROR; when the read offset is at or past the value's end it
 * becomes SQL_NO_DATA and STL_FALSE says there is nothing to convert.
 */
inline stlBool zlvBeginSqlToC( const dtlDataValue * aDataValue,
                               const stlInt64     * aOffset,
                               SQLRETURN          * aReturn )
{
    *aReturn = SQL_ERROR;

    /* The offset and mLength are both in bytes of the server's value, not of the converted result.
       For a value of 10 bytes, offset 9 still leaves something to convert, while offset 10 ends
       the reading. */
    if( *aOffset >= aDataValue->mLength )
    {
        *aReturn = SQL_NO_DATA;
        /* The member is expected to stop here without touching the buffer or the indicator:
           SQL_NO_DATA is already in *aReturn, and going on would convert from a position behind
           the value. */
        return STL_FALSE;
    }

    /* *aReturn still holds SQL_ERROR at this point. A member that leaves early because a
       conversion failed thus reports an error without setting anything, and the successful path
       has to replace the code explicitly, as zlvEndFixedSqlToC does. */
    return STL_TRUE;
}

/*
 * The application's buffer and its length in bytes: the data pointer and
 * SQL_DESC_OCTET_LENGTH, or, for the long-varying C types, what the
 * SQL_LONG_VARYING_BUFFER the data pointer points at holds.  A negative
 * length, or no buffer, counts as 0.
 */
void zlvGetTargetBuffer( zldDescRec  * aArdRec,
                         void        * aTargetValuePtr,
                         stlBool       aLongVarying,
                         void       ** aBuffer,
                         stlInt64    * aBufferLength );

/*
 * The bytes of the whole characters at the start of aText (aLength bytes)
 * that fit in aLimit bytes: where an OUT value is cut to its declared
 * column (pieces, by contrast, end wherever their buffer does).
 */
stlInt64 zlvGetWholeCharBytes( dtlCharacterSetID   aCharset,
                               const stlChar     * aText,
                               stlInt64            aLength,
                               stlInt64            aLimit );

/*
 * Only SQLGetData's read offset goes on from piece to piece, so only it
 * keeps a character split between two pieces; a fetched column or an OUT
 * parameter gets one piece (NULL).
 */
inline zlsSplitChar * zlvGetSplitChar( zlsStmt * aStmt, stlInt64 * aOffset )
{
    /* The test compares addresses and not offsets: what counts is whether the caller handed in the
       statement's own mGetDataOffset. Passing the address of a local copy with the same number
       would yield NULL, and the bytes of a character split at the end of a piece would not be
       carried into the next one. */
    return ( aOffset == &aStmt->mGetDataOffset ) ? &aStmt->mGetDataSplit : NULL;
}

/* And only it carries the converted length left from piece to piece. */
inline zlsPieceRest * zlvGetPieceRest( zlsStmt * aStmt, stlInt64 * aOffset )
{
    /* Uses the same address test as zlvGetSplitChar, so both answers agree for one call: either
       the split character and the remaining length are both kept on the statement, or neither is.
       With NULL, zlvConvertPiece has no place to carry the length and measures it for that call
       alone. */
    return ( aOffset == &aStmt->mGetDataOffset ) ? &aStmt->mGetDataRest : NULL;
}

/*
 * One piece of a character value converted from the database character
 * set, into the client character set or, with aWide, into UTF-16: the text
 * from the read offset fills aSpace bytes of aBuffer, the last character
 * as far as it fits, so that the pieces joined are the whole converted
 * text.  With aSplit the bytes of that character the piece could not hold
 * open the next piece; the offset moves past the characters handed out
 * whole.  aWritten receives the bytes written (no terminator), aRemaining
 * the converted length of all that was left before the call.  A negative
 * aSpace writes nothing and moves nothing.  With aRest that length is
 * measured by the value's first piece only and carried on, and each later
 * piece converts no more than it delivers.
 */
stlStatus zlvConvertPiece( zlsStmt       * aStmt,
                           stlBool         aWide,
                           dtlDataValue  * aValue,
                           stlInt64      * aOffset,
                           zlsSplitChar  * aSplit,
                           zlsPieceRest  * aRest,
                           stlChar       * aBuffer,
                           stlInt64        aSpace,
                           stlInt64      * aWritten,
                           stlInt64      * aRemaining,
                           stlErrorStack * aErrorStack );

/* Whether only blanks (' ') lie from aPos up to aEnd: what may follow a number's text. */
stlBool zlvOnlyBlanksFollow( const stlChar * aPos, const stlChar * aEnd );

/*
 * End of a fixed-size member: the whole value is consumed, StrLen_or_Ind
 * (when given) receives aLength, the return code becomes SQL_SUCCESS or,
 * after a pushed warning, SQL_SUCCESS_WITH_INFO.
 */
inline void zlvEndFixedSqlToC( const dtlDataValue * aDataValue,
                               stlInt64           * aOffset,
                               SQLLEN             * aIndicator,
                               SQLLEN               aLength,
                               stlBool              aWarned,
                               SQLRETURN          * aReturn )
{
    *aOffset = aDataValue->mLength;
    /* The offset has just been moved to mLength, so a further SQLGetData on the same value meets
       the test in zlvBeginSqlToC and gets SQL_NO_DATA; a fixed-size value is delivered once and
       never in pieces. The indicator is optional for the application, hence the test before
       writing through it. */
    if( aIndicator != NULL )
    {
        *aIndicator = aLength;
    }
    *aReturn = ( aWarned == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/*
 * SQL_NUMERIC_STRUCT builders (zlvNumericStruct.cpp).
 */
stlStatus zlvMakeCNumericFromInteger( zlsStmt            * aStmt,
                                      SQL_NUMERIC_STRUCT * aNumeric,
                                      stlUInt64            aMagnitude,
                                      stlInt16             aScale,
                                      stlUInt8             aPrecision,
                                      stlBool              aIsNegative,
                                      stlErrorStack      * aErrorStack );
/* Seconds are passed as a whole part and a separate fraction, and aScale says how many decimals
   the result is to have. Since a fraction can have more digits than the scale leaves room for,
   this builder has aTruncated, which the integer builder above does not have. */
stlStatus zlvMakeCNumericFromSecond( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     stlUInt64            aSecond,
                                     stlUInt32            aFraction,
                                     stlInt16             aScale,
                                     stlBool              aIsNegative,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack );
/* Builds the structure from the digits of a text. The length is passed separately, so aString need
   not end in a terminator. Both aPrecision and aScale limit the result: with scale 2, the text
   1.239 has one decimal too many, and aTruncated exists to tell the caller of such a loss. */
stlStatus zlvMakeCNumericFromString( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     const stlChar      * aString,
                                     stlInt32             aLength,
                                     stlUInt8             aPrecision,
                                     stlInt16             aScale,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack );
/* Meant for magnitudes without a sign, like the aMagnitude of zlvMakeCNumericFromInteger. The
   largest stlUInt64, 18446744073709551615, has 20 digits, so a digit count for this type always
   fits the one-byte precision of SQL_NUMERIC_STRUCT. */
stlInt32 zlvGetNumericPrecisionuFromUInt64( stlUInt64 aValue );
/* Takes a floating-point value, which may lie far beyond the 64-bit integers the function above
   accepts. The two have different names and are not overloads, so the type of the argument does
   not choose between them: an integer passed here would be converted to stlFloat64 and could lose
   low digits above 2 to the power of 53. */
stlInt32 zlvGetNumericPrecision( stlFloat64 aValue );

/*
 * The conversions, by the file that holds them.  Server to application:
 * zlvSql<source>ToC<target>; application to server: zlvC<source>ToSql<target>.
 */
#define ZLV_DECLARE_SQL_TO_C( aName )                            \
    stlStatus aName( zlsStmt           * aStmt,                  \
                     zlcValueBlockNode * aValueBlock,            \
                     dtlDataValue      * aDataValue,             \
                     stlInt64          * aOffset,                \
                     void              * aTargetValuePtr,        \
                     SQLLEN            * aIndicator,             \
                     zldDescRec        * aArdRec,                \
                     zldDescRec        * aIpdRec,                \
                     SQLRETURN         * aReturn,                \
                     stlErrorStack     * aErrorStack )

/* Members of this direction report differently: there is no read offset and no SQLRETURN, the
   result goes to aDataValue, and a warning is signalled through aSuccessWithInfo. aApdRec
   describes the application's side of the parameter and aIpdRec its SQL side. The parameter list
   has to remain that of zlvCToSqlFunc, or zlvGetCToSqlFunc could not store the members in its
   slot. As with the macro above, the semicolon is left to each use. */
#define ZLV_DECLARE_C_TO_SQL( aName )                            \
    stlStatus aName( zlsStmt       * aStmt,                      \
                     void          * aParameterValuePtr,         \
                     SQLLEN        * aIndicator,                 \
                     zldDescRec    * aApdRec,                    \
                     zldDescRec    * aIpdRec,                    \
                     dtlDataValue  * aDataValue,                 \
                     stlBool       * aSuccessWithInfo,           \
                     stlErrorStack * aErrorStack )

/* zlvCharToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCChar );
/* Text for the application in UTF-16, the form zlvConvertPiece produces with aWide. Buffer lengths
   are counted in bytes here as well: five characters of two bytes each and a two-byte terminator
   need a buffer of 12, not 6. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCWchar );
/* For this target the data pointer does not point at the text buffer but at an
   SQL_LONG_VARYING_BUFFER that describes it. zlvGetTargetBuffer resolves this with aLongVarying
   set; treating the pointer as a plain character buffer would overwrite the description itself. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarChar );
/* Binary targets take bytes without a terminator, so a text of 10 bytes fills a buffer of 10 bytes
   exactly, while the character targets need room for one more terminating character. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBinary );
/* Combines the two peculiarities above: the buffer is reached through SQL_LONG_VARYING_BUFFER as
   for the long character target, and what goes into it is bytes as for the plain binary target. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCLongVarBinary );
/* Text is the one source form that can carry any number of digits, which is what
   zlvMakeCNumericFromString is shaped for. A scale and precision come from outside the text, so
   "12.345" can be well formed and still lose a decimal. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCNumeric );
/* From here to the unsigned 64-bit target the same text meets eight ranges. "200" fits the
   unsigned byte but not the signed one, which ends at 127, and "-1" fits the signed targets and
   none of the unsigned ones. Text from a CHAR column is padded with blanks, which is why
   zlvOnlyBlanksFollow accepts blanks behind a number. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCUBigInt );
/* SQL_C_BIT is one byte that holds 0 or 1, the narrowest of the numeric targets. A text such as
   "2" is a valid number but has no place in it, so form and range have to be judged separately
   here as well. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBit );
/* SQL_C_FLOAT is a four-byte float with roughly seven significant decimal digits, and SQL_C_DOUBLE
   an eight-byte one with about fifteen. A text like "0.123456789" therefore keeps more of its
   digits in the target declared next. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCDouble );
/* This C type is reachable from the three character sources and from the BOOLEAN source, and from
   no other source in the list. The integer and floating sources offer the bit target but not this
   one. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCBoolean );
/* The five datetime targets need a text that is a literal of that type. The targets hold different
   parts: a date structure has no time of day and a time structure no date, so a full timestamp
   text contains more than either of them can store. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCDate );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimestamp );
/* The two targets with a time zone come with the lengths ZLV_LENGTH_TIME_TZ and
   ZLV_LENGTH_TIMESTAMP_TZ. They hold an offset besides the clock fields, something a text without
   a zone does not supply. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCTimestampTz );
/* Character sources reach each of the thirteen interval types. All of them fill the same
   SQL_INTERVAL_STRUCT with its length of 28; its type member tells the application which fields of
   the union are meaningful, so two targets with the same numbers still differ there. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalSecond );
/* From here on the interval has more than one field, and the fields behind the leading one are
   bounded: months run from 0 to 11, hours from 0 to 23, minutes and seconds from 0 to 59. A value
   of 14 months is thus 1 year and 2 months in this form. */
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlCharToCIntervalMinuteToSecond );
/* VARCHAR offers the same 36 targets as CHAR, in the same order. zlvConvertCommonCell compares
   against the address of this member and of its CHAR twin and may write the cell itself, so a
   change to how either one stores an uncut text has to be made there too. */
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCLongVarBinary );
/* The same text gives the same number whether it comes from CHAR or VARCHAR; what differs is that
   a VARCHAR is not padded to the column's length. Trailing blanks can still occur, because they
   may have been stored on purpose. */
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCBit );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCDouble );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCBoolean );
/* Datetime targets of VARCHAR. They fill the same structures as those of CHAR, so the
   StrLen_or_Ind figures at the top of the header apply: 6 for this one, 6 for the time and 16 for
   the timestamp. */
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCDate );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCTimestampTz );
/* The interval half of the VARCHAR list. ZLV_DETAIL_INVALID_LITERAL names intervals expressly
   among the C types for which a character value can fail as a literal, beside the numbers and
   datetimes. */
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarCharToCIntervalMinuteToSecond );
/* LONG VARCHAR repeats the 36 targets once more. This member is not among those
   zlvConvertCommonCell recognises, so a bound cell of this pair takes the member's call even if
   the text is short and fits its buffer. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCChar );
/* Long texts are the typical case for reading in pieces. A character may then end up divided
   between two buffers; zlvConvertPiece keeps its remaining bytes in aSplit, and joining the pieces
   gives back the whole converted text. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCWchar );
/* Long on both sides: the value comes from a long column, and the buffer is described by an
   SQL_LONG_VARYING_BUFFER. A negative length or a missing buffer counts as 0 bytes in
   zlvGetTargetBuffer, so such a call has no space to write to. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCLongVarBinary );
/* Fixed-size targets cannot be read in pieces even from a long column. The value has to be taken
   as one literal, and zlvEndFixedSqlToC then marks all of it as consumed, blanks included. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCBit );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCDouble );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCBoolean );
/* A datetime literal is short however large its column may be, so for these targets the long
   source differs from CHAR and VARCHAR in its declared type more than in the values that can
   succeed. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCDate );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCTimestampTz );
/* Last of the three character sources with the full set of intervals. When an interval target is
   changed for one source, the members of the same name for the other two are the places to
   compare. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarCharToCIntervalMinuteToSecond );

/* zlvBinaryToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlBinaryToCChar );
/* In ODBC a byte shown as text becomes two hexadecimal digits. Three bytes then give six
   characters, which in UTF-16 take 12 bytes and 2 more for the terminator, so the text is
   considerably longer than the value. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBinaryToCWchar );
/* Hexadecimal text into a buffer described by SQL_LONG_VARYING_BUFFER. The offset still counts
   bytes of the server's value: ten delivered digits move it by five. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBinaryToCLongVarChar );
/* Bytes to bytes is the one shape without any expansion: neither a character set nor hexadecimal
   digits come between, so one byte of the value takes one byte of the buffer. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBinaryToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlBinaryToCLongVarBinary );
/* Binary sources have five targets each, three for text and two for bytes. They have no numeric,
   datetime or interval members, so an application that wants a number out of a VARBINARY column
   has to fetch the bytes and interpret them itself. */
ZLV_DECLARE_SQL_TO_C( zlvSqlVarBinaryToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarBinaryToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarBinaryToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarBinaryToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlVarBinaryToCLongVarBinary );
/* LONG VARBINARY keeps to the same five targets. As with long text, SQLGetData can fetch it in
   pieces, and the statement's mGetDataOffset remembers where the next piece begins. */
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarBinaryToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarBinaryToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarBinaryToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarBinaryToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlLongVarBinaryToCLongVarBinary );
/* A row id can be fetched as text alone: narrow, wide or long. It has no byte targets, unlike the
   binary sources it is grouped with. In the other direction the three character C types lead back
   to it, so a fetched row id can be bound again as text. */
ZLV_DECLARE_SQL_TO_C( zlvSqlRowIdToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlRowIdToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlRowIdToCLongVarChar );

/* zlvIntegerToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCChar );
/* BOOLEAN as text. The result is a word and not a digit or a number of fixed width, so its length
   depends on the value and the buffer rules of the character targets apply to it. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCLongVarBinary );
/* A truth value turned into an exact number needs a single digit, so neither precision nor scale
   can cost it anything. The integer and floating targets that follow share this property: 0 and 1
   fit the range of each of them. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCBit );
/* The only non-character source with this target. It is listed beside the bit target because the
   two hold the same information under different C type codes. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCBoolean );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlBooleanToCDouble );
/* SMALLINT is the narrowest of the three integer sources, running from -32768 to 32767. Each of
   the three offers 30 targets: five for text and bytes, the numeric structure, the bit, eight
   integers, two floating types and the thirteen intervals. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCLongVarChar );
/* Integer sources can also be handed out as bytes. Such a copy depends on the byte order in which
   the value is held, in contrast to the text targets, whose digits read the same on each platform. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCLongVarBinary );
/* An integer has no decimals, so zlvMakeCNumericFromInteger takes a magnitude with a separate
   sign. Carrying the magnitude unsigned matters at the lower end: the magnitude of the smallest
   64-bit integer, 9223372036854775808, is one more than the signed type can hold. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCNumeric );
/* Of the values a SMALLINT can take, 0 and 1 alone match what SQL_C_BIT can hold. This makes the
   range question much more frequent here than for the integer targets next to it. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCBit );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCUTinyInt );
/* Source and target have the same width and sign here, so no SMALLINT is out of range. For the
   unsigned target of the same width, declared next, the 32768 negative values have no
   representation. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCDouble );
/* An integer supplies one number, and a target with a single field takes it directly: 5 becomes 5
   years. The leading precision of the target limits the number of digits, which is the loss
   ZLV_DETAIL_LEADING_FIELD_LOSS describes. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalSecond );
/* Targets with several fields are declared for integer sources too, although the source holds just
   one number. The opposite direction is stricter: an integer parameter has single-field interval
   targets only. */
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlSmallIntToCIntervalMinuteToSecond );
/* INTEGER as text needs at most 11 characters, as in -2147483648, and one more for the terminator.
   A buffer of 12 bytes therefore holds each INTEGER in a one-byte character set. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCBit );
/* Narrowing starts here. INTEGER covers about four thousand million values while this target holds
   256 of them, from -128 to 127; the two signed targets of the same or greater width are the ones
   that hold each INTEGER. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCUShort );
/* Its address is the first one zlvConvertCommonCell compares with, because source and target are
   both four-byte signed integers and the cell amounts to a copy. Anything this member should do
   for an ordinary value has to be repeated there, since the call is skipped for such cells. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCDouble );
/* INTEGER reaches the same intervals as SMALLINT, with up to ten digits instead of five. The
   larger the source, the sooner a leading field with few digits is exceeded. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntegerToCIntervalMinuteToSecond );
/* BIGINT text can take 20 characters with its sign, as in -9223372036854775808, and 21 bytes with
   a terminator. A buffer sized for INTEGER would cut it, and for a number as text a cut in front
   of the decimal point is the case of ZLV_DETAIL_WHOLE_TRUNCATED. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCBit );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCUShort );
/* SQL_C_SLONG has 32 bits whatever the width of the platform's long, so 2147483648 is the first
   positive BIGINT that does not fit. SQL_C_SBIGINT is the target with the full range. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCUBigInt );
/* Floating targets can hold the size of a BIGINT but not each of its digits. A double represents
   integers exactly up to 2 to the power of 53, so 9007199254740993 has no exact counterpart there,
   and a float reaches its limit at 2 to the power of 24. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCDouble );
/* The fields of SQL_INTERVAL_STRUCT are 32-bit unsigned numbers with the sign kept apart. Among
   the three integer sources BIGINT is the one whose values can exceed the field itself and not
   merely its declared precision. */
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlBigIntToCIntervalMinuteToSecond );

/* zlvNumberToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCChar );
/* REAL has four bytes and about seven significant digits. Its text may need a decimal point, a
   sign and an exponent, so the length does not follow from the size of the number alone. */
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCLongVarBinary );
/* Binary fractions rarely match decimal ones: 0.1 as a REAL is slightly more than 0.1. The scale
   of the target therefore decides how much of that difference becomes visible in the numeric
   structure. */
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCBit );
/* Floating sources bring both kinds of loss to the integer targets. 3.7 loses its fraction and
   leaves 3 to deliver, whereas 1e10 is beyond each 32-bit or narrower target, so the whole part
   itself does not fit. */
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCDouble );
/* REAL and DOUBLE have the seven intervals with several fields and none of the six with a single
   field, unlike the integer and NUMERIC sources. A fetch of a REAL into a YEAR or DAY interval is
   thus a pair without a member of its own. */
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlRealToCIntervalMinuteToSecond );
/* DOUBLE has the same 24 targets as REAL. Up to 17 significant digits are needed to write a double
   as text so that reading it gives the same value again, so its text is usually longer than that
   of a REAL. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCLongVarBinary );
/* A double can be as large as about 1.8e308, while SQL_NUMERIC_STRUCT stores its digits in 16
   bytes, which hold 38 full decimal digits. Much of the range of the source is thus outside this
   target whatever precision is asked for. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCBit );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCUBigInt );
/* The one floating pair that narrows: eight bytes become four. Magnitudes above about 3.4e38 are
   outside the range of the target, and within the range the digits beyond the seventh or so are
   lost. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCFloat );
/* Same type on both sides, so an ordinary cell is a copy of eight bytes, which
   zlvConvertCommonCell makes without calling this member. The member remains responsible for the
   cells turned down there and for SQLGetData. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCDouble );
/* The interval targets with several fields, as for REAL. Their seconds field has a fraction member
   beside it, so a part of a second has a place in those targets that end in seconds. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlDoubleToCIntervalMinuteToSecond );
/* NUMERIC is exact: its decimal digits are held as such, and 0.1 stays 0.1 in text. When the text
   is too long for the buffer, losing digits behind the point and losing digits before it are
   different events with different details. */
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCLongVarBinary );
/* Numeric to numeric still involves a conversion, since the application's descriptor may ask for
   another precision or scale than the value has. The scale must fit one signed byte, and for this
   member the out-of-range text has a wording of its own, ZLV_DETAIL_NUMBER_SCALE_OUT_OF_RANGE. */
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCBit );
/* For an exact source both checks can be made on the digits. 255.4 into the unsigned byte loses
   .4, and 256 does not fit at all, so the two results need different codes. */
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCFloat );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCDouble );
/* NUMERIC has all thirteen intervals, like the integer sources and unlike REAL and DOUBLE. It can
   carry decimals, which a YEAR or DAY target has no field for, while a SECOND target has its
   fraction member. */
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalYearToMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlNumericToCIntervalMinuteToSecond );

/* zlvDateTimeToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCChar );
/* Datetime sources have no numeric members; besides text and bytes they lead to other datetime
   types. As text their length depends on the format in use and not on the type alone. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCLongVarBinary );
/* The address tested in the last branch of zlvConvertCommonCell. An ordinary date is broken down
   and stored there, so this member gets the cells with another value type, an unexpected length or
   a day outside the calendar, besides the SQLGetData calls. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCDate );
/* A DATE of this server carries a time of day: its breakdown in zlvConvertCommonCell yields hour,
   minute and second as well. That gives a time target something to read. The application's date
   structure has no such fields, which is why its list further down contains no time target. */
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlDateToCTimestampTz );
/* TIME is the mirror case: there is no date in it, and accordingly no member for a date target.
   The timestamp targets are present nevertheless; for them ODBC takes the date part from the
   current date. */
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeToCTimestampTz );
/* TIMESTAMP has both parts, so each of the five datetime targets is reachable. Going to a date
   drops the time of day, and going to a time drops the date and, since SQL_TIME_STRUCT has no
   fraction, the fraction of the second. */
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCDate );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampToCTimestampTz );
/* TIME WITH TIME ZONE follows the TIME list: no date target, the timestamps included. Conversion
   to a type without a zone raises the question of which clock is meant, as 10:00 at +02:00 is the
   same instant as 08:00 at +00:00. */
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimeTzToCTimestampTz );
/* The richest datetime source, with date, time, fraction and zone; each other datetime target
   holds less than it does. A change of zone can change the date too: 00:30 at +02:00 is 22:30 of
   the day before at +00:00. */
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCDate );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCTime );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCTimestamp );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCTimeTz );
ZLV_DECLARE_SQL_TO_C( zlvSqlTimestampTzToCTimestampTz );

/* zlvYearMonthToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCChar );
/* An interval as text has a sign and as many leading digits as its precision allows, so a buffer
   sized for two digits can be too small for a value with more. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCLongVarBinary );
/* A YEAR or MONTH interval has one field and can therefore be read as one number: the numeric
   structure and the eight integer widths are offered. Bit, boolean and floating targets are not
   part of the list. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCUBigInt );
/* Year and month intervals convert among themselves and not to intervals of days or shorter units,
   because a month has no fixed number of days. Between the two units the factor is fixed: 3 years
   are 36 months. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToCIntervalYearToMonth );
/* The MONTH source has the same 17 targets as YEAR. As a number it yields months, so the unit is
   no longer visible in the result and has to be known from the column. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCUBigInt );
/* Going from months to years is the direction that can lose something. 36 months are exactly 3
   years, but 14 months are 1 year with 2 months left over, for which this target has no field. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMonthToCIntervalYearToMonth );
/* With two fields the value is no longer a single number, and the numeric targets disappear from
   the list: just text, bytes and the three year and month intervals remain. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCLongVarBinary );
/* 1 year and 2 months put into a YEAR target leaves the months without a field, while the MONTH
   target declared next holds the same value completely as 14. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCIntervalYear );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCIntervalMonth );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalYearToMonthToCIntervalYearToMonth );

/* zlvDayTimeToC.cpp */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCChar );
/* The members from here to the end of the group treat intervals of days, hours, minutes and
   seconds. These units have fixed ratios, 24, 60 and 60, so each source in the group is given all
   ten interval targets built from them. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCLongVarBinary );
/* A DAY interval has one field and, like YEAR and MONTH, is readable as an exact number or an
   integer. Negative intervals matter for the unsigned integer targets, which have no room for the
   sign. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalDay );
/* Towards smaller units the value grows: 2 days are 48 hours, 2880 minutes or 172800 seconds.
   Nothing is left over, but the larger number may need more digits than the target's leading field
   has. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToCIntervalMinuteToSecond );
/* HOUR offers the same 24 targets as DAY. The text and byte targets come first, then the numbers,
   then the intervals, the order kept by all single-field sources of this group. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCUBigInt );
/* From hours to days there can be a remainder: 50 hours are 2 days and 2 hours, and a DAY target
   has no field for the 2 hours. The DAY TO HOUR target below holds the same value in full. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToCIntervalMinuteToSecond );
/* MINUTE lies between the units, so both effects occur for it: to seconds it is multiplied by 60,
   and to hours it is divided by 60, where 90 minutes leave 30 over. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCUBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToCIntervalMinuteToSecond );
/* SECOND is the single-field source that also carries a fraction. It is therefore the one in this
   group for which the text may contain a decimal point. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCLongVarBinary );
/* zlvMakeCNumericFromSecond has the shape this pair needs, with whole seconds and fraction apart
   and a flag for lost decimals. The integer targets after it have no decimals at all, so 7.5
   seconds cannot be carried fully by any of them. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCNumeric );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCSTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCUTinyInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCSShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCUShort );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCSLong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCULong );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCSBigInt );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCUBigInt );
/* The longest way upwards: a day has 86400 seconds, so 90000 seconds are 1 day and 3600 seconds,
   and everything below a full day has no field in this target. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalHourToSecond );
/* 90.5 seconds become 1 minute and 30.5 seconds: the fraction stays with the seconds, and the
   whole value is kept because the target begins above the source's unit and ends at it. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalSecondToCIntervalMinuteToSecond );
/* From here on the sources have several fields, and as with YEAR TO MONTH the numeric targets are
   absent. Fifteen members remain for each: five for text and bytes and ten for intervals. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalDay );
/* Several fields collapse into one by summing in the target's unit: 1 day and 5 hours are 24 + 5 =
   29 hours. The result may need more digits than the leading field of the source did. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToHourToCIntervalMinuteToSecond );
/* DAY TO MINUTE ends above the seconds, so it never has a fraction to deliver. Targets that end in
   seconds receive a value whose seconds are 0. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToMinuteToCIntervalMinuteToSecond );
/* DAY TO SECOND spans all the units of the group. Each of the other nine interval targets either
   lacks a field it has or has to take its days into a smaller unit. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCLongVarBinary );
/* What is left over can be large here: 1 day 23 hours 59 minutes 59 seconds holds just one full
   day, and the rest has no place in a DAY target. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalDayToSecondToCIntervalMinuteToSecond );
/* The leading field is now the hour, which is not limited to 23 as it is behind a day. 30 hours
   and 15 minutes is a valid value, and in a DAY TO MINUTE target it reads 1 day, 6 hours and 15
   minutes. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToMinuteToCIntervalMinuteToSecond );
/* HOUR TO SECOND looks like a time of day but is a duration: it may be negative and may exceed 24
   hours. No conversion to a time structure is declared for it. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCLongVarBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalHourToSecondToCIntervalMinuteToSecond );
/* In MINUTE TO SECOND the minute leads and may go beyond 59. 125 minutes and 10 seconds are 2
   hours, 5 minutes and 10 seconds in an HOUR TO SECOND target. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCWchar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCLongVarChar );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCBinary );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCLongVarBinary );
/* The last source of the fetch direction, seen in the coarsest unit: 1500 minutes are 1 day and 60
   minutes, so whole days do exist for this source although none of its own fields is a day. */
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalDay );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalDayToHour );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalDayToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalDayToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalHourToMinute );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalHourToSecond );
ZLV_DECLARE_SQL_TO_C( zlvSqlIntervalMinuteToSecondToCIntervalMinuteToSecond );

/*
 * Application to server, by source: zlvCCharToSql.cpp, zlvCWcharToSql.cpp,
 * zlvCIntegerToSql.cpp, zlvCDoubleToSql.cpp, zlvCNumericToSql.cpp,
 * zlvCBinaryToSql.cpp, zlvCDateTimeToSql.cpp, zlvCIntervalToSql.cpp.
 */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlRowId );
/* Bit, TINYINT and FLOAT appear as targets of parameters but not as sources of a fetch. The lookup
   for parameters works from an SQL type code the application may name, whereas fetching starts
   from the value the server sent. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlBigInt );
/* For text into a character column the limit is the declared column, not a buffer. Characters
   beyond it are what ZLV_DETAIL_PARAM_TRUNCATED describes, and the text names nonblank ones, so
   cut blanks are not the case it speaks of. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlChar );
/* A number given as text is judged in two steps: whether it is a literal at all, with
   ZLV_DETAIL_PARAM_INVALID_LITERAL as the text for failure, and whether the column has room for
   its whole digits, with ZLV_DETAIL_PARAM_WHOLE_TRUNCATED. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlBoolean );
/* In ODBC, text bound for a binary column is read as hexadecimal digits, two per byte, so "0AFF"
   stands for two bytes. This is the reverse of the way a binary value is shown as text when it is
   fetched. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlLongVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlBinary );
/* Datetime parameters given as text. The text has to be a literal of the type, and the column may
   hold less than the text does, for example a time of day without a date. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlTimestampTz );
/* Character parameters reach all thirteen interval types, the ones with several fields included.
   Integer and numeric parameters do not, since a single number cannot fill several fields. */
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalYearToMonth );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCCharToSqlIntervalMinuteToSecond );
/* The wide character source has the same 35 targets as the narrow one. Its text is UTF-16, so an
   indicator given in bytes is twice the number of two-byte units: 8 stands for four of them. */
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlRowId );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlBigInt );
/* Wide text for a character column has to change its encoding on the way, so the number of bytes
   changes as well. A text may thus fit in characters and still be longer in bytes than it was when
   bound. */
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlLongVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlBinary );
/* For a literal made of digits and separators the encoding is the only difference from the narrow
   source; its meaning as a date does not depend on the form in which the application holds it. */
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlTimestampTz );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalYearToMonth );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCWcharToSqlIntervalMinuteToSecond );
/* Third and last of the character C types, again with 35 targets. These three are the only C types
   that can supply a row id. */
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlRowId );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlLongVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlBinary );
/* The type of the bound buffer does not limit what the column may be: a literal in a long
   character buffer can be meant for a date as well as for a long text. */
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlTimestampTz );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalYearToMonth );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSqlIntervalMinuteToSecond );
/* The binary C types supply bytes for 21 targets: the character list without the row id and
   without the thirteen intervals. For a number or a datetime the bytes have to represent the
   target already, so their count has to agree with the target's size. */
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlBoolean );
/* Bytes for a binary column are taken as they are, without hexadecimal digits. The loss to watch
   is cutting bytes at the declared length, which ZLV_DETAIL_PARAM_TRUNCATED restricts to bytes
   other than zero. */
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlLongVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlBinary );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCBinaryToSqlTimestampTz );
/* The long binary type has the same 21 targets. As in the fetch direction, its length and data are
   reached through the structure the application binds and not directly at the bound address. */
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlLongVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlVarBinary );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlBinary );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCLongVarBinaryToSqlTimestampTz );
/* The integer C types share one list of 19 targets: thirteen for numbers, text and truth values
   and six for intervals. Binary and datetime columns are not among them. */
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlBoolean );
/* An integer parameter fills an interval with exactly one field, so 45 becomes 45 minutes in a
   MINUTE column. Loss of leading digits has its own parameter text,
   ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS. */
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCUTinyIntToSqlIntervalSecond );
/* The unsigned 64-bit source has values above each signed SQL integer: 9223372036854775808 is
   already one more than BIGINT can hold. For the other unsigned sources BIGINT is wide enough. */
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCUBigIntToSqlIntervalSecond );
/* This source runs from -128 to 127 and so fits SMALLINT, INTEGER and BIGINT without a range
   question. A negative value for an interval column makes a negative interval and is no error of
   range. */
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCSTinyIntToSqlIntervalSecond );
/* The range equals that of BIGINT, and each narrower integer target can be exceeded. Cutting the
   value to its low bytes would turn 65537 into 1 for a SMALLINT, so the range has to be checked
   before the width is reduced. */
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCSBigIntToSqlIntervalSecond );
/* 32 bits without a sign: values from 2147483648 to 4294967295 are too large for INTEGER but fit
   BIGINT. Read with the signed type of the same width they would appear negative. */
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCULongToSqlIntervalSecond );
/* All values up to 65535 fit INTEGER, while SMALLINT ends at 32767, so the upper half of this
   source needs the wider column. */
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCUShortToSqlIntervalSecond );
/* The width and sign are those of INTEGER, which makes that target free of loss. For REAL this
   does not hold: above 2 to the power of 24, as with 16777217, not each integer has an exact
   counterpart. */
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCSLongToSqlIntervalSecond );
/* Last of the eight integer sources, from -32768 to 32767. TINYINT and bit are the integer targets
   in its list that are narrower than the source. */
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlBoolean );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCSShortToSqlIntervalSecond );
/* The numeric structure comes from the application with its own precision, scale and sign, so it
   can be invalid in itself; ZLV_DETAIL_INVALID_NUMERIC_STRUCT is the text for that. Its digits are
   stored with the least significant byte first, independent of the platform's byte order. */
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlChar );
/* A NUMERIC column has its own precision and scale, and the structure's need not agree with them.
   Scale 3 into a column of scale 2 concerns a decimal, whereas too many digits before the point
   concern the whole part. */
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlBoolean );
/* The same six single-field intervals as for the integers. A structure with a scale above 0 may
   hold decimals, for which only the SECOND type among the six has a fraction. */
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCNumericToSqlIntervalSecond );
/* One byte holding 0 or 1, offered to the thirteen numeric, character and truth value targets. In
   contrast to the integers there are no interval targets for it. */
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBitToSqlBoolean );
/* The same thirteen targets as the bit source. Fetching is narrower for this C type: a BOOLEAN
   column or a character column can fill it, whereas here it can go to each of the numeric columns. */
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCBooleanToSqlBoolean );
/* Floating parameters have no interval targets at all, although fetching a REAL or DOUBLE into an
   interval with several fields is declared. The two directions cannot be derived from each other
   and have to be looked up separately. */
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlChar );
/* The decimal value is taken from a four-byte float, so digits beyond its precision are not those
   the application may have written in its source: 0.1 as a float is 0.100000001490116 when written
   with more digits. */
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCFloatToSqlBoolean );
/* Same thirteen targets as the float source with a much greater range. 1e39 is an ordinary double
   but exceeds what a REAL column can hold, so this source can fail there where the float source
   cannot. */
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlBit );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlFloat );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlReal );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlDouble );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCDoubleToSqlBoolean );
/* Datetime structures go to the character columns and to those datetime types that share something
   with them. A date has no time of day, so time columns are not in its list; for a timestamp ODBC
   takes midnight as the time. */
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCDateToSqlTimestampTz );
/* A time structure cannot fill a date column. For the two timestamp targets the date comes from
   the current date by the ODBC rules, so the same bound time gives a different value on another
   day. */
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCTimeToSqlTimestampTz );
/* The timestamp structure reaches all five datetime columns. A date column in the ODBC sense has
   no room for the time of day, and a nonzero one would be a loss, as is a finer fraction than the
   column keeps. */
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampToSqlTimestampTz );
/* Follows the list of the time structure, without a date target. The bound structure has two bytes
   of padding, so its fields have to be read by name and not as one run of 14 bytes. */
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCTimeTzToSqlTimestampTz );
/* Like the timestamp structure this one reaches all five datetime columns. The offset in it has to
   be within the limits for time zones, in addition to the checks on date and time that
   ZLV_DETAIL_INVALID_DATETIME_PARAM speaks of. */
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlDate );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlTime );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlTimestamp );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlTimeTz );
ZLV_DECLARE_C_TO_SQL( zlvCTimestampTzToSqlTimestampTz );
/* Interval parameters with a single field can be stored as a number: in the four integer types, in
   NUMERIC and as text. Bit, boolean and the floating columns are not offered, the same selection
   as when fetching. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlSmallInt );
/* Interval to interval within years and months. 2 years become 24 months in the second of these
   targets, and in YEAR TO MONTH they become 2 years and 0 months. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToSqlIntervalYearToMonth );
/* Months as a parameter, with the eleven targets of the year source. The structure keeps the sign
   apart from its unsigned fields, so a negative interval needs the sign applied when it is stored
   as a number. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMonthToSqlIntervalYearToMonth );
/* Two fields and therefore no numeric columns, just text and the three intervals of the same
   family. The month field behind a year is bounded by 11. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlIntervalYear );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlIntervalMonth );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalYearToMonthToSqlIntervalYearToMonth );
/* Start of the day and time parameters. The single-field sources among them have 18 targets, eight
   for numbers and text and ten for intervals; those with several fields have 13, without the
   numbers. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalDay );
/* 3 days are 72 hours here. The number of digits can rise on the way, and the leading precision of
   the column decides whether they have room; ZLV_DETAIL_PARAM_LEADING_FIELD_LOSS describes the
   failure. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSqlIntervalMinuteToSecond );
/* Hours as a parameter. Stored in an integer column the value loses its unit, so 36 in such a
   column says nothing of having been hours. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlSmallInt );
/* 36 hours are 1 day with 12 hours over. A DAY column has no field for the 12, whereas a DAY TO
   HOUR column takes 1 and 12. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSqlIntervalMinuteToSecond );
/* Minutes as a parameter. The minute field leads here, so it is bounded by the precision and not
   by 59, and 75 is a valid value that becomes 1 hour and 15 minutes in an HOUR TO MINUTE column. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSqlIntervalMinuteToSecond );
/* Seconds as a parameter bring a fraction member along, which ODBC counts in the units set by the
   descriptor's precision: with precision 6, a fraction of 500000 is half a second. Integer columns
   have no place for that part. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlTinyInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlBigInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlNumeric );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlInteger );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlSmallInt );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalMinute );
/* Even with the same type on both sides the column's precisions apply: the leading one to the
   digits of the seconds and the fractional one to the decimals that are kept. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalSecondToSqlIntervalMinuteToSecond );
/* Parameters with several fields begin here. A conversion has to consider the fields together: 1
   day and 2 hours are 26 hours, and taking the hour field by itself would give 2. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToHourToSqlIntervalMinuteToSecond );
/* Days, hours and minutes as a parameter: 1 day, 1 hour and 1 minute make 1440 + 60 + 1 = 1501
   minutes for a MINUTE column. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToMinuteToSqlIntervalMinuteToSecond );
/* The widest of the day and time structures, using all five fields of the union, the fraction
   included. It is the reason why SQL_INTERVAL_STRUCT takes 28 bytes for each type. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalDayToSecondToSqlIntervalMinuteToSecond );
/* Hours and minutes as a parameter. Under the general type both fields sit in the same union
   member as for the other day and time types, so the unused day field is not to be counted. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToMinuteToSqlIntervalMinuteToSecond );
/* Hours to seconds as a parameter. 25 hours, 0 minutes and 5 seconds become 1 day, 1 hour, 0
   minutes and 5 seconds in a DAY TO SECOND column, which keeps the full value. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalHourToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalHourToSecondToSqlIntervalMinuteToSecond );
/* Minutes and seconds as a parameter, the last source of the list. With its 13 targets it ends the
   declarations that zlvGetCToSqlFunc chooses from. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlLongVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlVarChar );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalDay );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalDayToHour );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalDayToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalDayToSecond );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalHourToMinute );
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalHourToSecond );
/* With equal types the fields correspond one to one, but the precisions of the column still apply,
   as the bound structure may have more leading digits or a finer fraction. */
ZLV_DECLARE_C_TO_SQL( zlvCIntervalMinuteToSecondToSqlIntervalMinuteToSecond );

/*
 * The four commonest bound cells (INTEGER to SLONG, DOUBLE to DOUBLE,
 * VARCHAR or CHAR to CHAR without a character set conversion, DATE to a
 * date structure) written without the member's call, when the value is
 * whole, well formed and fits: exactly what the member would write.
 * STL_FALSE leaves everything untouched for the member, which also
 * reports whatever made the cell uncommon.
 */
inline stlBool zlvConvertCommonCell( zlsStmt      * aStmt,
                                     zldDescRec   * aArdRec,
                                     dtlDataValue * aDataValue,
                                     void         * aTargetValuePtr,
                                     SQLLEN       * aIndicator )
{
    /* The pair is recognised by the member stored in the descriptor record. No type codes are
       compared, so the shortcut follows whatever the lookup chose, and a record holding any other
       member falls through to the last branch. */
    zlvSqlToCFunc     sFunc = aArdRec->mSqlToCFunc;
    SQL_DATE_STRUCT * sDate;
    /* The value is copied into this local before it is used as a number, because the bytes at
       mValue need not be aligned for dtlDateType. */
    dtlDateType       sImage;
    /* Starts as the length of the server's value and ends as the StrLen_or_Ind. For INTEGER,
       DOUBLE and text the two figures are equal; the date branch has to replace it. */
    stlInt64          sLength = aDataValue->mLength;
    stlInt32          sYear;
    stlInt32          sMonth;
    stlInt32          sDay;
    /* The breakdown delivers a time of day as well, so these three need a place although
       SQL_DATE_STRUCT has no fields to pass them on. */
    stlInt32          sHour;
    stlInt32          sMinute;
    stlInt32          sSecond;

    /* Tested before all else, because each of the branches reads from mValue. Without bytes there
       is nothing to copy, and the member decides what the application is told. */
    if( aDataValue->mValue == NULL )
    {
        return STL_FALSE;
    }

    /* The value is held in the platform's own byte order, so moving it to the application's 32-bit
       integer is a plain copy without swapping or range check. */
    if( sFunc == zlvSqlIntegerToCSLong )
    {
        /* The length has to match exactly. The copy below always moves the native size, so a
           shorter value would be read beyond its end, and a longer one would lose bytes without
           notice. */
        if( sLength != DTL_NATIVE_INTEGER_SIZE )
        {
            /* Nothing has been written so far, neither to the target nor to the indicator, so the
               member called next finds the cell as it was. */
            return STL_FALSE;
        }
        /* memcpy is used in place of an assignment through a cast pointer, because neither the
           server's value nor the application's row buffer is bound to be aligned for an integer. */
        memcpy( aTargetValuePtr, aDataValue->mValue, DTL_NATIVE_INTEGER_SIZE );
    }
    else if( sFunc == zlvSqlDoubleToCDouble )
    {
        /* Same exact match as for INTEGER, with the native size of a double. The length stays in
           sLength and so becomes the indicator without a separate step. */
        if( sLength != DTL_NATIVE_DOUBLE_SIZE )
        {
            return STL_FALSE;
        }
        /* Copying the bytes keeps the value bit for bit, including infinities, NaN and negative
           zero, which an arithmetic conversion might treat specially. */
        memcpy( aTargetValuePtr, aDataValue->mValue, DTL_NATIVE_DOUBLE_SIZE );
    }
    else if( ( sFunc == zlvSqlVarCharToCChar ) || ( sFunc == zlvSqlCharToCChar ) )
    {
        /* the whole text and its terminator fit: a cut value is the member's */
        if( ( aStmt->mDbc->mConvertFuncVector.mConvertResultSetFunc != zlvNonConvertResultSet ) ||
            ( aArdRec->mOctetLength <= sLength ) )
        {
            /* The comparison with mOctetLength leaves room for the terminator: text of 9 bytes
               passes in a buffer of 10, while text of 10 bytes gives 10 <= 10 and is left to the
               member. The test on the convert function comes first, since with a conversion the
               byte length of the result would not yet be known. */
            return STL_FALSE;
        }
        /* The bytes are the same in both character sets here, so they are copied unchanged. The
           terminator written after them sits at index sLength, the last place the test above
           guarantees, and is not counted in the indicator. */
        memcpy( aTargetValuePtr, aDataValue->mValue, sLength );
        ( (stlChar *)aTargetValuePtr )[sLength] = '\0';
    }
    else if( sFunc == zlvSqlDateToCDate )
    {
        /* The value's own type is checked besides the member's address, because the number read
           below has a meaning only for a DATE. The exact length also keeps the copy into sImage
           within that variable. */
        if( ( aDataValue->mType != DTL_TYPE_DATE ) || ( sLength != DTL_DATE_SIZE ) )
        {
            /* A value of another type or length is no error at this point. The member has its own
               rules for it and the error stack needed to report a failure, which this function
               does not receive. */
            return STL_FALSE;
        }
        /* within the calendar the breakdown cannot fail and so pushes nothing */
        memcpy( &sImage, aDataValue->mValue, DTL_DATE_SIZE );
        /* The number counts microseconds from day 0 of the calendar. Adding 1 to the last day and
           using >= keeps that whole day: its final microsecond passes and the next one is refused.
           The cast to stlInt64 comes before the multiplication, since the product of days and
           microseconds per day is far beyond 32 bits. */
        if( ( sImage < 0 ) || ( sImage >= ( (stlInt64)DTL_MAX_JULIAN_DAY + 1 ) * DTL_USECS_PER_DAY ) )
        {
            /* This return protects the call that follows: it ignores the status and passes NULL
               for the error stack, which is acceptable only while the value is known to lie in the
               calendar. */
            return STL_FALSE;
        }
        (void)dtlGetTimeInfoFromDate( &sImage, &sYear, &sMonth, &sDay, &sHour, &sMinute, &sSecond, NULL );
        /* The application's structure is touched for the first time here, after the last test that
           can return STL_FALSE, which keeps the promise to leave everything untouched on refusal. */
        sDate = (SQL_DATE_STRUCT *)aTargetValuePtr;
        /* The breakdown works with 32-bit integers and the structure has 16-bit fields. The year
           is signed in the structure, and the range test above is what bounds it before the cast. */
        sDate->year  = (SQLSMALLINT)sYear;
        /* Months are stored as 1 to 12 in SQL_DATE_STRUCT, not from 0 as in the C library's struct
           tm, so the value goes over without an adjustment. */
        sDate->month = (SQLUSMALLINT)sMonth;
        sDate->day   = (SQLUSMALLINT)sDay;
        /* The server's DATE length counts the internal number, while the application is to learn
           the size of its structure, 6. Without this line the indicator would differ from the one
           the constant defines for date targets. */
        sLength = ZLV_LENGTH_DATE;
    }
    else
    {
        /* Any other pair comes here after a few pointer comparisons and takes the normal call. A
           further pair added above has to set sLength to its StrLen_or_Ind and return before its
           first write if it cannot finish. */
        return STL_FALSE;
    }

    /* Reached by the successful branches alone, so the indicator never changes for a refused cell.
       It is optional, as in zlvEndFixedSqlToC. */
    if( aIndicator != NULL )
    {
        *aIndicator = sLength;
    }
    /* STL_TRUE stands for plain success without a warning. There is no read offset among the
       parameters and none is moved, which suits bound cells that are delivered whole; reading in
       pieces through SQLGetData needs the member with its offset. */
    return STL_TRUE;
}

#endif /* _ZLV_CONVERT_H_ */
