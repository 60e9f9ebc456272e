/*
 * zlvCWcharToSql.cpp: application UTF-16 text (SQL_C_WCHAR) to server
 * values.  The wide setters of the data-type layer take the text with the
 * database-side vector; the native number targets and BIT parse a narrow
 * copy.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSql.h>

/*
 * A narrow copy of wide number text for the parsers, in the statement's
 * region.  A code unit above 0x7F is no character of a number: 22018,
 * never its low byte.
 */
static stlStatus zlvNarrowNumberText( zlsStmt         * aStmt,
                                      const SQLWCHAR  * aText,
                                      stlInt64          aUnits,
                                      stlChar        ** aNarrow,
                                      stlErrorStack   * aErrorStack )
{
    stlChar  * sNarrow = NULL;
    stlInt64   i;

    for( i = 0; i < aUnits; i++ )
    {
        STL_TRY_THROW( aText[i] <= 0x7F, RAMP_ERR_INVALID_LITERAL );
    }
    /* the region takes 32-bit sizes; no number literal comes near that */
    STL_TRY_THROW( aUnits < STL_INT32_MAX, RAMP_ERR_INVALID_LITERAL );

    STL_TRY( stlAllocRegionMem( &aStmt->mRegionMem, (stlInt32)( aUnits + 1 ), (void **)&sNarrow, aErrorStack )
             == STL_SUCCESS );

    for( i = 0; i < aUnits; i++ )
    {
        sNarrow[i] = (stlChar)aText[i];
    }
    sNarrow[aUnits] = '\0';
    *aNarrow = sNarrow;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_LITERAL )
    {
        (void)zlvPushParamInvalidLiteral( aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlvWcharToSql( zlsStmt       * aStmt,
                                SQLSMALLINT     aSqlType,
                                void          * aParameterValuePtr,
                                SQLLEN        * aIndicator,
                                zldDescRec    * aIpdRec,
                                dtlDataValue  * aDataValue,
                                stlErrorStack * aErrorStack )
{
    const SQLWCHAR      * sText = (const SQLWCHAR *)aParameterValuePtr;
    stlChar             * sNarrow = NULL;
    stlInt64              sLength;
    dtlStringLengthUnit   sCharUnit = DTL_STRING_LENGTH_UNIT_OCTETS;
    stlBool               sConvert = STL_FALSE;

    STL_TRY( zlvBeginCToSql( sText, aIndicator, STL_TRUE, aDataValue, &sConvert, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( sConvert == STL_TRUE, RAMP_DONE );

    /* bytes */
    sLength = zlvGetCToSqlTextLength( sText, aIndicator, STL_TRUE );

    if( zlvIsNumberTextTarget( aSqlType ) == STL_TRUE )
    {
        STL_TRY( zlvNarrowNumberText( aStmt, sText, sLength / 2, &sNarrow, aErrorStack ) == STL_SUCCESS );
        return zlvSetSqlFromNumberText( aStmt, aSqlType, sNarrow, sLength / 2, aIpdRec, aDataValue, aErrorStack );
    }
    /* a hexadecimal digit is one code unit */
    STL_TRY( zlvCheckHexTextLength( aSqlType, sLength / 2, aIpdRec, aErrorStack ) == STL_SUCCESS );

    /* a record whose unit was never set counts characters, as the fetch side does */
    if( ( ( aSqlType == SQL_CHAR ) || ( aSqlType == SQL_VARCHAR ) ) &&
        ( aIpdRec->mCharLengthUnits != SQL_CLU_OCTETS ) )
    {
        sCharUnit = DTL_STRING_LENGTH_UNIT_CHARACTERS;
    }

    return zlvSetSqlFromWideString( aStmt, aSqlType, sText, sLength, sCharUnit, aIpdRec, aDataValue,
                                    aErrorStack );

    STL_RAMP( RAMP_DONE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

#define ZLV_C_WCHAR_MEMBER( aWord, aSqlType )                                             \
    ZLV_DECLARE_C_TO_SQL( zlvCWcharToSql##aWord )                                         \
    {                                                                                     \
        (void)aApdRec;                                                                    \
        (void)aSuccessWithInfo;                                                           \
        return zlvWcharToSql( aStmt, aSqlType, aParameterValuePtr, aIndicator, aIpdRec,   \
                              aDataValue, aErrorStack );                                  \
    }

ZLV_TEXT_SQL_TARGETS( ZLV_C_WCHAR_MEMBER )
