/*
 * zlvCDoubleToSql.cpp: application DOUBLE and FLOAT values to server values.
 *
 * The member tests the target's range on the value as given (127.4 is out
 * of TINYINT's range although it would round to 127); storing, rounding
 * and the double's text are the data-type layer's.  A FLOAT is widened to
 * double before every setter; its text keeps six significant digits.
 */
#include <cmath>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>
#include <zlvCNumberToSql.h>

/* "%.*G" at six digits: sign, six digits, point, exponent of up to four characters. */
#define ZLV_FLOAT_TEXT_SIZE  14
#define ZLV_FLOAT_TEXT_DIGITS  6

stlStatus zlvSetBitFromReal( zlsStmt       * aStmt,
                             stlFloat64      aValue,
                             zldDescRec    * aIpdRec,
                             dtlDataValue  * aDataValue,
                             stlErrorStack * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    if( !( ( aValue >= 0.0 ) && ( aValue < 2.0 ) ) )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }
    if( ( aValue != 0.0 ) && ( aValue != 1.0 ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return dtlBooleanSetValueFromInteger( ( aValue == 1.0 ) ? 1 : 0,
                                          DTL_NOT_APPLICABLE,
                                          DTL_NOT_APPLICABLE,
                                          DTL_STRING_LENGTH_UNIT_NA,
                                          DTL_INTERVAL_INDICATOR_NA,
                                          aIpdRec->mOctetLength,
                                          aDataValue,
                                          &sWithInfo,
                                          &aStmt->mDbc->mClientFuncVector,
                                          aStmt,
                                          aErrorStack );
}

typedef stlStatus (*zlvSetFromRealFunc)( stlFloat64, stlInt64, stlInt64, dtlStringLengthUnit,
                                         dtlIntervalIndicator, stlInt64, dtlDataValue *, stlBool *,
                                         dtlFuncVector *, void *, stlErrorStack * );

static stlStatus zlvSetFromReal( zlsStmt            * aStmt,
                                 zlvSetFromRealFunc   aSetter,
                                 stlFloat64           aValue,
                                 stlInt64             aPrecision,
                                 stlInt64             aScale,
                                 dtlStringLengthUnit  aUnit,
                                 zldDescRec         * aIpdRec,
                                 dtlDataValue       * aDataValue,
                                 stlErrorStack      * aErrorStack )
{
    stlBool sWithInfo = STL_FALSE;

    return aSetter( aValue, aPrecision, aScale, aUnit, DTL_INTERVAL_INDICATOR_NA, aIpdRec->mOctetLength,
                    aDataValue, &sWithInfo, &aStmt->mDbc->mClientFuncVector, aStmt, aErrorStack );
}

/* The inclusive range test of the integer targets; NaN is outside every range. */
static stlBool zlvIsRealInRange( stlFloat64 aValue, stlFloat64 aLow, stlFloat64 aHigh )
{
    return ( ( aValue >= aLow ) && ( aValue <= aHigh ) ) ? STL_TRUE : STL_FALSE;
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
    stlChar    sText[ZLV_FLOAT_TEXT_SIZE];
    stlInt64   sLength;

    switch( aSqlType )
    {
        case SQL_BIT:
        case SQL_BOOLEAN:
            return zlvSetBitFromReal( aStmt, aValue, aIpdRec, aDataValue, aErrorStack );
        case SQL_DOUBLE:
            return zlvSetFromReal( aStmt, dtlDoubleSetValueFromReal, aValue, DTL_NOT_APPLICABLE,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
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
            return zlvSetFromReal( aStmt, dtlRealSetValueFromReal, aValue, DTL_NOT_APPLICABLE,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        case SQL_BIGINT:
            if( zlvIsRealInRange( aValue, -9223372036854775808.0, 9223372036854775808.0 ) == STL_FALSE )
            {
                return zlvPushParamWholeTruncated( aErrorStack );
            }
            return zlvSetFromReal( aStmt, dtlBigIntSetValueFromReal, aValue, DTL_NOT_APPLICABLE,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        case SQL_INTEGER:
            /* a FLOAT cannot hold 2147483647: its nearest bound is 2^31, which the setter then refuses */
            if( zlvIsRealInRange( aValue, -2147483648.0,
                                  ( aFromFloat == STL_TRUE ) ? 2147483648.0 : 2147483647.0 ) == STL_FALSE )
            {
                return zlvPushParamWholeTruncated( aErrorStack );
            }
            return zlvSetFromReal( aStmt, dtlIntegerSetValueFromReal, aValue, DTL_NOT_APPLICABLE,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        case SQL_SMALLINT:
        case SQL_TINYINT:
            /* TINYINT is held as SMALLINT */
            if( ( ( aSqlType == SQL_SMALLINT ) &&
                  ( zlvIsRealInRange( aValue, -32768.0, 32767.0 ) == STL_FALSE ) ) ||
                ( ( aSqlType == SQL_TINYINT ) &&
                  ( zlvIsRealInRange( aValue, -128.0, 127.0 ) == STL_FALSE ) ) )
            {
                return zlvPushParamWholeTruncated( aErrorStack );
            }
            return zlvSetFromReal( aStmt, dtlSmallIntSetValueFromReal, aValue, DTL_NOT_APPLICABLE,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        case SQL_NUMERIC:
            return zlvSetFromReal( aStmt, dtlNumericSetValueFromReal, aValue, aIpdRec->mPrecision,
                                   aIpdRec->mScale, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        case SQL_FLOAT:
            return zlvSetFromReal( aStmt, dtlFloatSetValueFromReal, aValue, aIpdRec->mPrecision,
                                   DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_NA, aIpdRec, aDataValue,
                                   aErrorStack );
        default:
            break;
    }

    /* the character targets */
    if( aFromFloat == STL_FALSE )
    {
        return zlvSetFromReal( aStmt,
                               ( aSqlType == SQL_CHAR ) ? dtlCharSetValueFromRealWithoutPaddNull :
                               ( aSqlType == SQL_VARCHAR ) ? dtlVarcharSetValueFromReal :
                               dtlLongvarcharSetValueFromReal,
                               aValue, aIpdRec->mLength, DTL_NOT_APPLICABLE, DTL_STRING_LENGTH_UNIT_OCTETS,
                               aIpdRec, aDataValue, aErrorStack );
    }

    sLength = stlSnprintf( sText, STL_SIZEOF( sText ), "%.*G", ZLV_FLOAT_TEXT_DIGITS, aValue );
    if( ( aSqlType != SQL_LONGVARCHAR ) && ( sLength > aIpdRec->mOctetLength ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return zlvSetTextToSql( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );
}

/* The application's number, read bytewise: a bound row offset need not keep it aligned. */
template <typename aCType>
static stlFloat64 zlvReadReal( const void * aPtr )
{
    aCType sValue;

    stlMemmove( &sValue, aPtr, STL_SIZEOF( sValue ) );
    return (stlFloat64)sValue;
}

#define ZLV_REAL_MEMBER( aName, aCType, aFromFloat, aSqlType )                                    \
    ZLV_C_TO_SQL_MEMBER( aName, zlvSetRealToSql( aStmt, zlvReadReal<aCType>( aParameterValuePtr ), \
                                                 aFromFloat, aSqlType, aIpdRec, aDataValue,      \
                                                 aErrorStack ) )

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
