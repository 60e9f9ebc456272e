/*
 * zlvCCharToSql.cpp: application text (SQL_C_CHAR, and SQL_C_LONGVARCHAR
 * through its SQL_LONG_VARYING_BUFFER) to server values.  Most targets
 * hand the text to the data-type layer's setter; the native number
 * targets and BIT are parsed here, the binary targets checked for length
 * first, and CHAR or VARCHAR text that the setter would only copy is
 * copied here.
 */
#include <cmath>
#include <cstring>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSql.h>

/*
 * A number parser's failure: out of range becomes aRangeError with its
 * detail, not a number 22018; the parser's entry stays below.  Other
 * failures pass up as they are.
 */
static stlStatus zlvReportParserError( stlInt32 aRangeCode, const stlChar * aRangeDetail, stlErrorStack * aErrorStack )
{
    stlInt32 sCode = stlGetLastErrorCode( aErrorStack );

    if( sCode == STL_ERRCODE_OUT_OF_RANGE )
    {
        zlvPushConvertError( aRangeCode, aRangeDetail, aErrorStack );
    }
    else if( sCode == STL_ERRCODE_STRING_IS_NOT_NUMBER )
    {
        (void)zlvPushParamInvalidLiteral( aErrorStack );
    }

    return STL_FAILURE;
}

/*
 * DOUBLE and REAL: the number may be followed by blanks only; anything
 * else after it is 22018, as '12abc' is no number.  INF and NAN are no
 * value of either.
 */
static stlStatus zlvTextToApproximate( zlsStmt       * aStmt,
                                       SQLSMALLINT     aSqlType,
                                       const stlChar * aText,
                                       stlInt64        aLength,
                                       zldDescRec    * aIpdRec,
                                       dtlDataValue  * aDataValue,
                                       stlErrorStack * aErrorStack )
{
    stlChar    * sStop = NULL;
    stlFloat32   sFloat = 0.0f;
    stlFloat64   sDouble = 0.0;
    stlStatus    sStatus;

    if( aSqlType == SQL_REAL )
    {
        sStatus = stlStrToFloat32( aText, aLength, &sStop, &sFloat, aErrorStack );
        sDouble = sFloat;
    }
    else
    {
        sStatus = stlStrToFloat64( aText, aLength, &sStop, &sDouble, aErrorStack );
    }

    if( sStatus != STL_SUCCESS )
    {
        return zlvReportParserError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED,
                                     aErrorStack );
    }
    if( ( sStop == aText ) || ( zlvOnlyBlanksFollow( sStop, aText + aLength ) == STL_FALSE ) )
    {
        return zlvPushParamInvalidLiteral( aErrorStack );
    }
    /* the REAL setter would store INF and NAN as they are; DOUBLE's refuses them itself */
    if( ( aSqlType == SQL_REAL ) && !std::isfinite( sDouble ) )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }

    return zlvSetSqlFromReal( aStmt, aSqlType, sDouble, aIpdRec, aDataValue, aErrorStack );
}

/* BIT: exactly 0 or 1, with nothing after the digits. */
static stlStatus zlvTextToBit( zlsStmt       * aStmt,
                               const stlChar * aText,
                               stlInt64        aLength,
                               zldDescRec    * aIpdRec,
                               dtlDataValue  * aDataValue,
                               stlErrorStack * aErrorStack )
{
    stlChar  * sStop = NULL;
    stlInt64   sValue = 0;

    if( stlStrToInt64( aText, aLength, &sStop, 10, &sValue, aErrorStack ) != STL_SUCCESS )
    {
        return zlvReportParserError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_PARAM_WHOLE_TRUNCATED,
                                     aErrorStack );
    }
    if( ( sStop == aText ) || ( zlvOnlyBlanksFollow( sStop, aText + aLength ) == STL_FALSE ) )
    {
        return zlvPushParamInvalidLiteral( aErrorStack );
    }
    /* compared unsigned: every negative value is out of range */
    if( (stlUInt64)sValue > 1 )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }

    return zlvSetSqlFromInteger( aStmt, SQL_BIT, sValue, aIpdRec, aDataValue, aErrorStack );
}

/* BIGINT, INTEGER, SMALLINT, TINYINT: out of range is 22001, trailing characters other than blanks 22018. */
static stlStatus zlvTextToExact( zlsStmt       * aStmt,
                                 SQLSMALLINT     aSqlType,
                                 const stlChar * aText,
                                 stlInt64        aLength,
                                 zldDescRec    * aIpdRec,
                                 dtlDataValue  * aDataValue,
                                 stlErrorStack * aErrorStack )
{
    stlChar  * sStop = NULL;
    stlInt64   sValue = 0;
    stlInt64   sMax = STL_INT64_MAX;

    if( stlStrToInt64( aText, aLength, &sStop, 10, &sValue, aErrorStack ) != STL_SUCCESS )
    {
        return zlvReportParserError( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED, ZLV_DETAIL_PARAM_TRUNCATED,
                                     aErrorStack );
    }
    /* as for DOUBLE: trailing blanks pass, any other trailing character is not a number */
    if( ( sStop == aText ) || ( zlvOnlyBlanksFollow( sStop, aText + aLength ) == STL_FALSE ) )
    {
        return zlvPushParamInvalidLiteral( aErrorStack );
    }

    switch( aSqlType )
    {
        case SQL_INTEGER:
            sMax = STL_INT32_MAX;
            break;
        case SQL_SMALLINT:
            sMax = STL_INT16_MAX;
            break;
        case SQL_TINYINT:
            sMax = STL_INT8_MAX;
            break;
        default:
            break;
    }
    if( ( sValue > sMax ) || ( sValue < -sMax - 1 ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }

    return zlvSetSqlFromInteger( aStmt, aSqlType, sValue, aIpdRec, aDataValue, aErrorStack );
}

stlStatus zlvSetSqlFromNumberText( zlsStmt       * aStmt,
                                   SQLSMALLINT     aSqlType,
                                   const stlChar * aText,
                                   stlInt64        aLength,
                                   zldDescRec    * aIpdRec,
                                   dtlDataValue  * aDataValue,
                                   stlErrorStack * aErrorStack )
{
    switch( aSqlType )
    {
        case SQL_DOUBLE:
        case SQL_REAL:
            return zlvTextToApproximate( aStmt, aSqlType, aText, aLength, aIpdRec, aDataValue, aErrorStack );
        case SQL_BIT:
            return zlvTextToBit( aStmt, aText, aLength, aIpdRec, aDataValue, aErrorStack );
        default:
            return zlvTextToExact( aStmt, aSqlType, aText, aLength, aIpdRec, aDataValue, aErrorStack );
    }
}

/*
 * The common CHAR or VARCHAR cell: the client and the database share a
 * character set, the text is whole characters of it and fits both the
 * column and the value buffer, so the setter's road would only check and
 * copy it.  STL_FALSE leaves the value untouched for that road, which
 * converts, measures in characters and reports whatever made the text
 * uncommon.
 */
static inline stlBool zlvCopyCommonText( zlsStmt       * aStmt,
                                         const stlChar * aText,
                                         stlInt64        aLength,
                                         zldDescRec    * aIpdRec,
                                         dtlDataValue  * aDataValue )
{
    zlcDbc * sDbc = aStmt->mDbc;

    /* no more bytes than the column's length means no more characters either */
    if( ( sDbc->mClientCharset != sDbc->mDbCharset ) ||
        ( aLength > aIpdRec->mLength ) ||
        ( aLength > zlvGetCToSqlRoom( aIpdRec, aDataValue ) ) )
    {
        return STL_FALSE;
    }
    /* plain ASCII is whole characters of every set; the other road reports text that is not */
    if( ( zlvGetAsciiPrefix( aText, aLength ) < aLength ) &&
        ( zlvIsClientText( aStmt, aText, aLength ) == STL_FALSE ) )
    {
        return STL_FALSE;
    }

    if( aLength > 0 )
    {
        memcpy( aDataValue->mValue, aText, (size_t)aLength );
    }
    aDataValue->mLength = aLength;

    return STL_TRUE;
}

/*
 * One SQL_C_CHAR or SQL_C_LONGVARCHAR value: its length (StrLen_or_Ind,
 * else up to the terminator), then the target's rule.
 */
static stlStatus zlvCharToSql( zlsStmt       * aStmt,
                               SQLSMALLINT     aSqlType,
                               stlBool         aLongVarying,
                               void          * aParameterValuePtr,
                               SQLLEN        * aIndicator,
                               zldDescRec    * aIpdRec,
                               dtlDataValue  * aDataValue,
                               stlErrorStack * aErrorStack )
{
    const stlChar * sText = (const stlChar *)aParameterValuePtr;
    stlInt64        sLength;
    stlBool         sConvert = STL_FALSE;

    if( ( aLongVarying == STL_TRUE ) && ( aParameterValuePtr != NULL ) )
    {
        /* the text is behind the structure's pointer; its length field is not read */
        sText = (const stlChar *)( (SQL_LONG_VARYING_BUFFER *)aParameterValuePtr )->arr;
    }

    STL_TRY( zlvBeginCToSql( sText, aIndicator, STL_TRUE, aDataValue, &sConvert, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sConvert == STL_TRUE, RAMP_DONE );

    sLength = zlvGetCToSqlTextLength( sText, aIndicator, STL_FALSE );

    if( ( ( aSqlType == SQL_VARCHAR ) || ( aSqlType == SQL_CHAR ) ) &&
        ( zlvCopyCommonText( aStmt, sText, sLength, aIpdRec, aDataValue ) == STL_TRUE ) )
    {
        return STL_SUCCESS;
    }

    if( zlvIsNumberTextTarget( aSqlType ) == STL_TRUE )
    {
        return zlvSetSqlFromNumberText( aStmt, aSqlType, sText, sLength, aIpdRec, aDataValue, aErrorStack );
    }
    STL_TRY( zlvCheckHexTextLength( aSqlType, sLength, aIpdRec, aErrorStack ) == STL_SUCCESS );

    return zlvSetSqlFromString( aStmt, aSqlType, sText, sLength, DTL_STRING_LENGTH_UNIT_CHARACTERS,
                                aIpdRec, aDataValue, aErrorStack );

    STL_RAMP( RAMP_DONE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

#define ZLV_C_CHAR_MEMBER( aWord, aSqlType )                                             \
    ZLV_DECLARE_C_TO_SQL( zlvCCharToSql##aWord )                                         \
    {                                                                                    \
        (void)aApdRec;                                                                   \
        (void)aSuccessWithInfo;                                                          \
        return zlvCharToSql( aStmt, aSqlType, STL_FALSE, aParameterValuePtr, aIndicator, \
                             aIpdRec, aDataValue, aErrorStack );                         \
    }

#define ZLV_C_LONG_VAR_CHAR_MEMBER( aWord, aSqlType )                                    \
    ZLV_DECLARE_C_TO_SQL( zlvCLongVarCharToSql##aWord )                                  \
    {                                                                                    \
        (void)aApdRec;                                                                   \
        (void)aSuccessWithInfo;                                                          \
        return zlvCharToSql( aStmt, aSqlType, STL_TRUE, aParameterValuePtr, aIndicator,  \
                             aIpdRec, aDataValue, aErrorStack );                         \
    }

ZLV_TEXT_SQL_TARGETS( ZLV_C_CHAR_MEMBER )
ZLV_TEXT_SQL_TARGETS( ZLV_C_LONG_VAR_CHAR_MEMBER )
