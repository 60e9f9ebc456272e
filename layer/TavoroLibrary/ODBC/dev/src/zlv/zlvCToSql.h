/*
 * zlvCToSql.h: what every application-to-server member shares
 * (zlvCToSqlCommon.cpp): the test of the parameter's data pointer and
 * StrLen_or_Ind before any conversion, the length of application text, the
 * room of the value buffer, and the writers of a server value of the
 * parameter's SQL type from a signed or unsigned 64-bit integer, a double
 * or text, each with the IPD record's attributes.
 */
#ifndef _ZLV_C_TO_SQL_H_
#define _ZLV_C_TO_SQL_H_ 1

#include <cstring>
#include <zlDef.h>
#include <zlvConvert.h>

/* zlvBeginCToSql for every StrLen_or_Ind and data pointer the fast path does not take. */
stlStatus zlvBeginCToSqlOther( const void    * aParameterValuePtr,
                               SQLLEN          aIndicator,
                               stlBool         aReadsLength,
                               dtlDataValue  * aDataValue,
                               stlBool       * aConvert,
                               stlErrorStack * aErrorStack );

/*
 * Start of every application-to-server member, before anything is read.
 * A null data pointer is HY009; StrLen_or_Ind SQL_DEFAULT_PARAM is 07S01;
 * SQL_NULL_DATA makes the value null and *aConvert STL_FALSE.  A source
 * whose length is read (aReadsLength: character and binary data) takes
 * SQL_NTS, and any other negative value (data at execution included: the
 * caller hands over the pieces instead) is HY090, so that no negative
 * length reaches a copy or a parser; a fixed-size source reads no length
 * and ignores every other value, as ODBC has it.
 */
inline stlStatus zlvBeginCToSql( const void    * aParameterValuePtr,
                                 const SQLLEN  * aIndicator,
                                 stlBool         aReadsLength,
                                 dtlDataValue  * aDataValue,
                                 stlBool       * aConvert,
                                 stlErrorStack * aErrorStack )
{
    SQLLEN sIndicator = ( aIndicator == NULL ) ? 0 : *aIndicator;

    /* every value of every row passes here: a length and data go straight on */
    if( ( sIndicator >= 0 ) && ( aParameterValuePtr != NULL ) )
    {
        *aConvert = STL_TRUE;
        return STL_SUCCESS;
    }

    return zlvBeginCToSqlOther( aParameterValuePtr, sIndicator, aReadsLength, aDataValue, aConvert, aErrorStack );
}

/*
 * Bytes of application text: StrLen_or_Ind, or, without one or with
 * SQL_NTS, the bytes before the terminator (a zero code unit when aWide).
 * Call after zlvBeginCToSql.
 */
inline stlInt64 zlvGetCToSqlTextLength( const void * aText, const SQLLEN * aIndicator, stlBool aWide )
{
    if( ( aIndicator != NULL ) && ( *aIndicator != SQL_NTS ) )
    {
        return *aIndicator;
    }

    return ( aWide == STL_TRUE ) ? 2 * zlvStrlenW( (const SQLWCHAR *)aText ) : stlStrlen( (const stlChar *)aText );
}

/*
 * The room the setters may fill: SQL_DESC_OCTET_LENGTH of the IPD record,
 * never more than the value's own buffer (the IPD field can be set by the
 * application after the buffer was sized).  A long value's buffer is its
 * own: it grows with the values it takes, past the size the block began
 * with, so that buffer alone bounds it.
 */
inline stlInt64 zlvGetCToSqlRoom( const zldDescRec * aIpdRec, const dtlDataValue * aDataValue )
{
    stlInt64 sRoom = STL_MIN( aIpdRec->mOctetLength, (stlInt64)aDataValue->mBufferSize );

    if( ( aDataValue->mType == DTL_TYPE_LONGVARCHAR ) || ( aDataValue->mType == DTL_TYPE_LONGVARBINARY ) )
    {
        sRoom = aDataValue->mBufferSize;
    }

    return ( sRoom < 0 ) ? 0 : sRoom;
}

/* The number of leading bytes of the text below 0x80, read 32 and then eight at a time. */
inline stlInt64 zlvGetAsciiPrefix( const stlChar * aText, stlInt64 aLength )
{
    const stlUInt64 sHighBits = 0x8080808080808080ULL;
    stlUInt64       sWords[4];
    stlInt64        i = 0;

    for( ; i + 32 <= aLength; i += 32 )
    {
        memcpy( sWords, aText + i, 32 );
        if( ( ( sWords[0] | sWords[1] | sWords[2] | sWords[3] ) & sHighBits ) != 0 )
        {
            break;
        }
    }
    for( ; i + 8 <= aLength; i += 8 )
    {
        memcpy( sWords, aText + i, 8 );
        if( ( sWords[0] & sHighBits ) != 0 )
        {
            break;
        }
    }
    while( ( i < aLength ) && ( (stlUInt8)aText[i] < 0x80 ) )
    {
        i++;
    }

    return i;
}

/*
 * Text for a character target when the client and the database share a
 * character set, so that nothing converts it: every character must be
 * whole and valid in that set (UTF-8 refuses cut sequences, overlong
 * forms, surrogates and values above U+10FFFF), else 22021.  Text the sets
 * convert is checked by the converter.
 */
stlStatus zlvCheckClientText( zlsStmt       * aStmt,
                              const stlChar * aText,
                              stlInt64        aLength,
                              stlErrorStack * aErrorStack );

/* zlvCheckClientText as a question, for a road that leaves the report to another. */
stlBool zlvIsClientText( zlsStmt * aStmt, const stlChar * aText, stlInt64 aLength );

/* 22003 with the parameter's whole-part detail; always STL_FAILURE. */
stlStatus zlvPushParamWholeTruncated( stlErrorStack * aErrorStack );

/* 22018 with the parameter's literal detail; always STL_FAILURE. */
stlStatus zlvPushParamInvalidLiteral( stlErrorStack * aErrorStack );

/* 22001 with the parameter's truncation detail; always STL_FAILURE. */
stlStatus zlvPushParamTruncated( stlErrorStack * aErrorStack );

/*
 * BINARY and VARBINARY from hexadecimal text of aDigits digit positions:
 * more bytes than SQL_DESC_LENGTH is 22001 before any decoding.  Other
 * targets pass.
 */
inline stlStatus zlvCheckHexTextLength( SQLSMALLINT        aSqlType,
                                        stlInt64           aDigits,
                                        const zldDescRec * aIpdRec,
                                        stlErrorStack    * aErrorStack )
{
    /* two hexadecimal digits a byte */
    if( ( ( aSqlType == SQL_BINARY ) || ( aSqlType == SQL_VARBINARY ) ) && ( aDigits / 2 > aIpdRec->mLength ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return STL_SUCCESS;
}

/*
 * Writers of a server value of aSqlType (an IPD concise type) into
 * aDataValue through the data-type layer's setters, with the IPD
 * record's precision, scale, length and interval precision.  Character
 * targets take the decimal text, measured in octets, through the
 * connection's client-side vector.  No range test of the source family
 * is made here; a SQL type the setter family does not reach is 07006.
 */
stlStatus zlvSetSqlFromInteger( zlsStmt       * aStmt,
                                SQLSMALLINT     aSqlType,
                                stlInt64        aValue,
                                zldDescRec    * aIpdRec,
                                dtlDataValue  * aDataValue,
                                stlErrorStack * aErrorStack );

/*
 * As zlvSetSqlFromInteger for an unsigned value: NUMERIC and the
 * character targets use the unsigned setters, DOUBLE, REAL and FLOAT the
 * value as a positive double, the rest the signed setters when the value
 * is at most 2^63 - 1; above that BIGINT and the smaller integers are
 * 22003 and the intervals 22015.
 */
stlStatus zlvSetSqlFromUInt64( zlsStmt       * aStmt,
                               SQLSMALLINT     aSqlType,
                               stlUInt64       aValue,
                               zldDescRec    * aIpdRec,
                               dtlDataValue  * aDataValue,
                               stlErrorStack * aErrorStack );

/*
 * A double into the targets that have a setter from a real number:
 * SMALLINT (also TINYINT), INTEGER, BIGINT, REAL, DOUBLE, NUMERIC, FLOAT,
 * CHAR, VARCHAR, LONG VARCHAR.
 */
stlStatus zlvSetSqlFromReal( zlsStmt       * aStmt,
                             SQLSMALLINT     aSqlType,
                             stlFloat64      aValue,
                             zldDescRec    * aIpdRec,
                             dtlDataValue  * aDataValue,
                             stlErrorStack * aErrorStack );

/*
 * Text in the client character set (aLength bytes, no terminator needed)
 * into every target whose setter parses text: the character, binary,
 * NUMERIC, FLOAT, BOOLEAN, datetime, interval and ROWID targets.  aCharUnit
 * is the length unit of CHAR and VARCHAR (LONG VARCHAR counts octets).
 * The client-side vector is the source, the database-side vector the
 * destination.  Text for the character targets is checked first
 * (zlvCheckClientText).
 */
stlStatus zlvSetSqlFromString( zlsStmt             * aStmt,
                               SQLSMALLINT           aSqlType,
                               const stlChar       * aText,
                               stlInt64              aLength,
                               dtlStringLengthUnit   aCharUnit,
                               zldDescRec          * aIpdRec,
                               dtlDataValue        * aDataValue,
                               stlErrorStack       * aErrorStack );

/*
 * UTF-16 text (aLength bytes) into the same targets through the wide
 * setters and the database-side vector; aCharUnit as above.
 */
stlStatus zlvSetSqlFromWideString( zlsStmt             * aStmt,
                                   SQLSMALLINT           aSqlType,
                                   const SQLWCHAR      * aText,
                                   stlInt64              aLength,
                                   dtlStringLengthUnit   aCharUnit,
                                   zldDescRec          * aIpdRec,
                                   dtlDataValue        * aDataValue,
                                   stlErrorStack       * aErrorStack );

/* Whether the driver parses text for the target itself: DOUBLE, REAL, the integers and BIT. */
inline stlBool zlvIsNumberTextTarget( SQLSMALLINT aSqlType )
{
    switch( aSqlType )
    {
        case SQL_DOUBLE:
        case SQL_REAL:
        case SQL_BIGINT:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIT:
            return STL_TRUE;
        default:
            return STL_FALSE;
    }
}

/*
 * Text parsed as a number for the targets whose setter takes a native
 * number (DOUBLE, REAL, BIGINT, INTEGER, SMALLINT, TINYINT, BIT), then
 * stored.  The text is narrow ASCII in any client character set.
 */
stlStatus zlvSetSqlFromNumberText( zlsStmt       * aStmt,
                                   SQLSMALLINT     aSqlType,
                                   const stlChar * aText,
                                   stlInt64        aLength,
                                   zldDescRec    * aIpdRec,
                                   dtlDataValue  * aDataValue,
                                   stlErrorStack * aErrorStack );

/*
 * The 19 SQL targets of the integer C types (13 for BIT and BOOLEAN,
 * which have no interval targets), by member suffix: the families define
 * their members with these lists.
 */
#define ZLV_NUMBER_SQL_TARGETS( X )                                 \
    X( Bit, SQL_BIT )                                               \
    X( TinyInt, SQL_TINYINT )                                       \
    X( BigInt, SQL_BIGINT )                                         \
    X( LongVarChar, SQL_LONGVARCHAR )                               \
    X( Char, SQL_CHAR )                                             \
    X( Numeric, SQL_NUMERIC )                                       \
    X( Integer, SQL_INTEGER )                                       \
    X( SmallInt, SQL_SMALLINT )                                     \
    X( Float, SQL_FLOAT )                                           \
    X( Real, SQL_REAL )                                             \
    X( Double, SQL_DOUBLE )                                         \
    X( VarChar, SQL_VARCHAR )                                       \
    X( Boolean, SQL_BOOLEAN )
#define ZLV_SINGLE_INTERVAL_SQL_TARGETS( X )                        \
    X( IntervalYear, SQL_INTERVAL_YEAR )                            \
    X( IntervalMonth, SQL_INTERVAL_MONTH )                          \
    X( IntervalDay, SQL_INTERVAL_DAY )                              \
    X( IntervalHour, SQL_INTERVAL_HOUR )                            \
    X( IntervalMinute, SQL_INTERVAL_MINUTE )                        \
    X( IntervalSecond, SQL_INTERVAL_SECOND )

/* The 35 SQL targets of the character C types: the above and the rest. */
#define ZLV_TEXT_SQL_TARGETS( X )                                   \
    ZLV_NUMBER_SQL_TARGETS( X )                                     \
    ZLV_SINGLE_INTERVAL_SQL_TARGETS( X )                            \
    X( RowId, SQL_ROWID )                                           \
    X( LongVarBinary, SQL_LONGVARBINARY )                           \
    X( VarBinary, SQL_VARBINARY )                                   \
    X( Binary, SQL_BINARY )                                         \
    X( Date, SQL_TYPE_DATE )                                        \
    X( Time, SQL_TYPE_TIME )                                        \
    X( Timestamp, SQL_TYPE_TIMESTAMP )                              \
    X( TimeTz, SQL_TIME_TZ )                                        \
    X( TimestampTz, SQL_TIMESTAMP_TZ )                              \
    X( IntervalYearToMonth, SQL_INTERVAL_YEAR_TO_MONTH )            \
    X( IntervalDayToHour, SQL_INTERVAL_DAY_TO_HOUR )                \
    X( IntervalDayToMinute, SQL_INTERVAL_DAY_TO_MINUTE )            \
    X( IntervalDayToSecond, SQL_INTERVAL_DAY_TO_SECOND )            \
    X( IntervalHourToMinute, SQL_INTERVAL_HOUR_TO_MINUTE )          \
    X( IntervalHourToSecond, SQL_INTERVAL_HOUR_TO_SECOND )          \
    X( IntervalMinuteToSecond, SQL_INTERVAL_MINUTE_TO_SECOND )

#endif /* _ZLV_C_TO_SQL_H_ */
