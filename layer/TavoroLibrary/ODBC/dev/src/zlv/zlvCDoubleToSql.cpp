/*
 * zlvCDoubleToSql.cpp: application DOUBLE and FLOAT values to server values.
 *
 * The member tests the target's range on the value as given (127.4 is out
 * of TINYINT's range although it would round to 127); storing and rounding
 * are the data-type layer's.  A FLOAT is widened to double before every
 * setter.  Text keeps every digit the value needs to read back as itself
 * (a FLOAT's as a float): the server, or whoever reads the column, parses
 * it again.
 */
#include <cmath>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>
#include <zlvCNumberToSql.h>

stlStatus zlvSetBitFromReal( zlsStmt       * aStmt,
                             stlFloat64      aValue,
                             SQLSMALLINT     aSqlType,
                             zldDescRec    * aIpdRec,
                             dtlDataValue  * aDataValue,
                             stlErrorStack * aErrorStack )
{
    if( !( ( aValue >= 0.0 ) && ( aValue < 2.0 ) ) )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }
    if( ( aValue != 0.0 ) && ( aValue != 1.0 ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return zlvSetSqlFromInteger( aStmt, aSqlType, ( aValue == 1.0 ) ? 1 : 0, aIpdRec, aDataValue, aErrorStack );
}

/* The inclusive range of the integer targets, tested before rounding; NaN is outside every range. */
static stlBool zlvIsRealInIntegerRange( stlFloat64 aValue, SQLSMALLINT aSqlType, stlBool aFromFloat )
{
    stlFloat64 sLow;
    stlFloat64 sHigh;

    switch( aSqlType )
    {
        case SQL_BIGINT:
            sLow = -9223372036854775808.0;
            sHigh = 9223372036854775808.0;
            break;
        case SQL_INTEGER:
            /* a FLOAT cannot hold 2147483647: its nearest bound is 2^31, which the setter then refuses */
            sLow = -2147483648.0;
            sHigh = ( aFromFloat == STL_TRUE ) ? 2147483648.0 : 2147483647.0;
            break;
        case SQL_SMALLINT:
            sLow = -32768.0;
            sHigh = 32767.0;
            break;
        default:
            sLow = -128.0;
            sHigh = 127.0;
            break;
    }

    return ( ( aValue >= sLow ) && ( aValue <= sHigh ) ) ? STL_TRUE : STL_FALSE;
}

stlStatus zlvSetRealToSql( zlsStmt       * aStmt,
                           stlFloat64      aValue,
                           stlBool         aFromFloat,
                           SQLSMALLINT     aSqlType,
                           zldDescRec    * aIpdRec,
                           dtlDataValue  * aDataValue,
                           stlErrorStack * aErrorStack )
{
    stlFloat32 sSingle;
    stlChar    sText[DTL_ROUND_TRIP_TEXT_SIZE];
    stlInt64   sLength;

    switch( aSqlType )
    {
        case SQL_BIT:
        case SQL_BOOLEAN:
            return zlvSetBitFromReal( aStmt, aValue, aSqlType, aIpdRec, aDataValue, aErrorStack );
        case SQL_REAL:
            if( aFromFloat == STL_FALSE )
            {
                sSingle = (stlFloat32)aValue;
                if( std::isfinite( sSingle ) == false )
                {
                    return zlvPushParamWholeTruncated( aErrorStack );
                }
                aValue = sSingle;
            }
            break;
        case SQL_BIGINT:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
            if( zlvIsRealInIntegerRange( aValue, aSqlType, aFromFloat ) == STL_FALSE )
            {
                return zlvPushParamWholeTruncated( aErrorStack );
            }
            break;
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            sLength = dtlRealToRoundTripText( aValue, aFromFloat, sText );
            if( ( aSqlType != SQL_LONGVARCHAR ) && ( sLength > aIpdRec->mOctetLength ) )
            {
                return zlvPushParamTruncated( aErrorStack );
            }
            return zlvSetTextToSql( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );
        default:
            break;
    }

    return zlvSetSqlFromReal( aStmt, aSqlType, aValue, aIpdRec, aDataValue, aErrorStack );
}

/* The application's number, read bytewise: a bound row offset need not keep it aligned. */
template <typename aCType>
static stlFloat64 zlvReadReal( const void * aPtr )
{
    aCType sValue;

    stlMemmove( &sValue, aPtr, STL_SIZEOF( sValue ) );
    return (stlFloat64)sValue;
}

#define ZLV_REAL_MEMBER( aName, aCType, aFromFloat, aSqlType )                                           \
    ZLV_C_TO_SQL_MEMBER( aName, STL_FALSE,                                                    \
                         zlvSetRealToSql( aStmt, zlvReadReal<aCType>( aParameterValuePtr ), aFromFloat,  \
                                          aSqlType, aIpdRec, aDataValue, aErrorStack ) )

#define ZLV_REAL_MEMBERS( aWord, aCType, aFromFloat )                                          \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlBit, aCType, aFromFloat, SQL_BIT )                      \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlBoolean, aCType, aFromFloat, SQL_BOOLEAN )              \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlDouble, aCType, aFromFloat, SQL_DOUBLE )                \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlReal, aCType, aFromFloat, SQL_REAL )                    \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlBigInt, aCType, aFromFloat, SQL_BIGINT )                \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlInteger, aCType, aFromFloat, SQL_INTEGER )              \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlSmallInt, aCType, aFromFloat, SQL_SMALLINT )            \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlTinyInt, aCType, aFromFloat, SQL_TINYINT )              \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlNumeric, aCType, aFromFloat, SQL_NUMERIC )              \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlFloat, aCType, aFromFloat, SQL_FLOAT )                  \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlChar, aCType, aFromFloat, SQL_CHAR )                    \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlVarChar, aCType, aFromFloat, SQL_VARCHAR )              \
    ZLV_REAL_MEMBER( zlvC##aWord##ToSqlLongVarChar, aCType, aFromFloat, SQL_LONGVARCHAR )

ZLV_REAL_MEMBERS( Double, stlFloat64, STL_FALSE )
ZLV_REAL_MEMBERS( Float, stlFloat32, STL_TRUE )
