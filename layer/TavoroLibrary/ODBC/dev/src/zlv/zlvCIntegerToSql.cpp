/*
 * zlvCIntegerToSql.cpp: application integers, SQL_C_BIT and SQL_C_BOOLEAN
 * to server values.  A member reads the value in its C type's width, tests
 * it against the integer target's range and hands it to the setter.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>
#include <zlvCToSql.h>

/* The application's value, sign- or zero-extended to 64 bits (unaligned reads). */
static stlUInt64 zlvReadCInteger( const void * aValue, const zlvIntegerRange * aSource )
{
    stlUInt8  sByte;
    stlUInt16 sShort;
    stlUInt32 sLong;
    stlUInt64 sLongLong;

    // The bytes are loaded unsigned and only then extended, so the range's mSigned alone decides
    // how the top bit is read. Widths other than 1, 2 and 4 take the eight-byte copy.
    switch( aSource->mWidth )
    {
        case 1:
            sByte = *(const stlUInt8 *)aValue;
            // The step through stlInt8 carries the sign: byte 0xFF becomes -1 and then sixty-four
            // set bits, which the caller's cast to stlInt64 turns back into -1. An unsigned source
            // returns 255 for the same byte.
            return ( aSource->mSigned == STL_TRUE ) ? (stlUInt64)(stlInt64)(stlInt8)sByte : sByte;
        case 2:
            stlCopy2Bytes( &sShort, aValue );
            return ( aSource->mSigned == STL_TRUE ) ? (stlUInt64)(stlInt64)(stlInt16)sShort : sShort;
        case 4:
            stlCopy4Bytes( &sLong, aValue );
            return ( aSource->mSigned == STL_TRUE ) ? (stlUInt64)(stlInt64)(stlInt32)sLong : sLong;
        default:
            stlCopy8Bytes( &sLongLong, aValue );
            // Eight bytes need no extension. Whether the top bit is a sign is left to the caller,
            // which looks at mSigned before it casts.
            return sLongLong;
    }
}

/* The range the member tests for an integer, BIT or BOOLEAN target; NULL where the setter decides. */
static const zlvIntegerRange * zlvGetSqlIntegerRange( SQLSMALLINT aSqlType )
{
    switch( aSqlType )
    {
        case SQL_BIT:
        case SQL_BOOLEAN:
            // The same range serves the BIT and BOOLEAN sources, so a 2 from a wider integer type
            // is refused here just as a byte of 2 is.
            return &gZlvRangeBit;
        case SQL_TINYINT:
            return &gZlvRangeSTinyInt;
        case SQL_SMALLINT:
            return &gZlvRangeSShort;
        case SQL_INTEGER:
            return &gZlvRangeSLong;
        case SQL_BIGINT:
            return &gZlvRangeSBigInt;
        default:
            return NULL;
    }
}

/*
 * One value of an integer C type (aSource: its width, signedness and the
 * values it may hold; SQL_C_BIT and SQL_C_BOOLEAN hold 0 and 1 only).
 */
static stlStatus zlvCIntegerToSql( zlsStmt                 * aStmt,
                                   const zlvIntegerRange   * aSource,
                                   stlBool                   aBooleanText,
                                   SQLSMALLINT               aSqlType,
                                   void                    * aParameterValuePtr,
                                   SQLLEN                  * aIndicator,
                                   zldDescRec              * aIpdRec,
                                   dtlDataValue            * aDataValue,
                                   stlErrorStack           * aErrorStack )
{
    const zlvIntegerRange * sTarget = zlvGetSqlIntegerRange( aSqlType );
    stlUInt64               sRaw;
    stlBool                 sConvert = STL_FALSE;

    /* a fixed-size value reads no length */
    STL_TRY( zlvBeginCToSql( aParameterValuePtr, aIndicator, STL_FALSE, aDataValue, &sConvert, aErrorStack )
             == STL_SUCCESS );
    // When the opening step succeeds but leaves sConvert unset, there is nothing to convert: the
    // jump returns success before the parameter pointer is read.
    STL_TRY_THROW( sConvert == STL_TRUE, RAMP_DONE );

    sRaw = zlvReadCInteger( aParameterValuePtr, aSource );

    // This is the one kind of source whose values may not fit stlInt64. An unsigned four-byte
    // value ends at 4294967295, so the signed tests further down are exact for the rest.
    if( ( aSource->mWidth == 8 ) && ( aSource->mSigned == STL_FALSE ) )
    {
        /* SQL_C_UBIGINT: 2^63 and above is never read as a negative number */
        if( sTarget != NULL )
        {
            // The comparison with STL_INT64_MAX must come first. Cast to signed,
            // 18446744073709551615 would be -1 and pass the TINYINT test; the short circuit keeps
            // it from being cast.
            STL_TRY_THROW( ( sRaw <= (stlUInt64)STL_INT64_MAX ) &&
                           ( zlvIsInIntegerRange( (stlInt64)sRaw, sTarget ) == STL_TRUE ),
                           RAMP_ERR_OUT_OF_RANGE );
        }
        // Targets without a range, such as NUMERIC or text, get the value still unsigned. The
        // source test below is skipped, as it takes a signed number.
        return zlvSetSqlFromUInt64( aStmt, aSqlType, sRaw, aIpdRec, aDataValue, aErrorStack );
    }

    /* a BIT or BOOLEAN byte above 1 is no truth value, whatever the target */
    STL_TRY_THROW( zlvIsInIntegerRange( (stlInt64)sRaw, aSource ) == STL_TRUE, RAMP_ERR_OUT_OF_RANGE );

    /* SQL_C_ULONG to INTEGER is left to the setter, which refuses values above 2^31 - 1 */
    if( ( sTarget != NULL ) && ( ( aSource != &gZlvRangeULong ) || ( aSqlType != SQL_INTEGER ) ) )
    {
        // An unsigned 40000 is refused for SMALLINT here, before a setter sees it. The exception
        // above compares addresses, not contents, so a copy of gZlvRangeULong would not be
        // recognised as that source.
        STL_TRY_THROW( zlvIsInIntegerRange( (stlInt64)sRaw, sTarget ) == STL_TRUE, RAMP_ERR_OUT_OF_RANGE );
    }

    // The source test has already limited the value to 0 or 1. SQL_C_BIT shares that range but
    // passes STL_FALSE, so its text targets go to the integer setter instead of being spelled as
    // words.
    if( aBooleanText == STL_TRUE )
    {
        switch( aSqlType )
        {
            case SQL_CHAR:
            case SQL_VARCHAR:
            case SQL_LONGVARCHAR:
                return ( sRaw != 0 )
                    ? zlvSetSqlFromString( aStmt, aSqlType, "TRUE", 4, DTL_STRING_LENGTH_UNIT_OCTETS,
                                           aIpdRec, aDataValue, aErrorStack )
                    : zlvSetSqlFromString( aStmt, aSqlType, "FALSE", 5, DTL_STRING_LENGTH_UNIT_OCTETS,
                                           aIpdRec, aDataValue, aErrorStack );
            default:
                break;
        }
    }

    // The cast undoes the extension made by zlvReadCInteger, so a negative source value reaches
    // the setter negative.
    return zlvSetSqlFromInteger( aStmt, aSqlType, (stlInt64)sRaw, aIpdRec, aDataValue, aErrorStack );

    // Converted values have returned by now; this point serves the jump taken when there was
    // nothing to convert.
    STL_RAMP( RAMP_DONE );

    return STL_SUCCESS;

    // The result of the push is dropped because the function reports failure itself at the end.
    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        (void)zlvPushParamWholeTruncated( aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Family and word are pasted into the function name, so Bit with Char gives zlvCBitToSqlChar. The
// two casts to void mark parameters every member must accept for the common signature but that an
// integer conversion does not use.
#define ZLV_C_INTEGER_MEMBER( aFamily, aSource, aBooleanText, aWord, aSqlType )               \
    ZLV_DECLARE_C_TO_SQL( zlvC##aFamily##ToSql##aWord )                                      \
    {                                                                                        \
        (void)aApdRec;                                                                       \
        (void)aSuccessWithInfo;                                                              \
        return zlvCIntegerToSql( aStmt, aSource, aBooleanText, aSqlType, aParameterValuePtr, \
                                 aIndicator, aIpdRec, aDataValue, aErrorStack );             \
    }

// Each wrapper fixes the source type and leaves two parameters, word and SQL type, the form in
// which the target lists apply a macro.
#define ZLV_UTINYINT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( UTinyInt, &gZlvRangeUTinyInt, STL_FALSE, aWord, aSqlType )
#define ZLV_STINYINT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( STinyInt, &gZlvRangeSTinyInt, STL_FALSE, aWord, aSqlType )
#define ZLV_USHORT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( UShort, &gZlvRangeUShort, STL_FALSE, aWord, aSqlType )
#define ZLV_SSHORT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( SShort, &gZlvRangeSShort, STL_FALSE, aWord, aSqlType )
#define ZLV_ULONG_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( ULong, &gZlvRangeULong, STL_FALSE, aWord, aSqlType )
#define ZLV_SLONG_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( SLong, &gZlvRangeSLong, STL_FALSE, aWord, aSqlType )
#define ZLV_UBIGINT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( UBigInt, &gZlvRangeUBigInt, STL_FALSE, aWord, aSqlType )
#define ZLV_SBIGINT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( SBigInt, &gZlvRangeSBigInt, STL_FALSE, aWord, aSqlType )
#define ZLV_BIT_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( Bit, &gZlvRangeBit, STL_FALSE, aWord, aSqlType )
// It differs from the BIT wrapper only in the text flag: both accept 0 and 1, but here character
// targets receive TRUE or FALSE.
#define ZLV_BOOLEAN_MEMBER( aWord, aSqlType ) \
    ZLV_C_INTEGER_MEMBER( Boolean, &gZlvRangeBit, STL_TRUE, aWord, aSqlType )

// These lines generate the members. The BIT and BOOLEAN sources use only the number list, so they
// get no members from the single-interval list. An entry added to a list macro adds a member for
// each source that expands it.
ZLV_NUMBER_SQL_TARGETS( ZLV_UTINYINT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_UTINYINT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_STINYINT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_STINYINT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_USHORT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_USHORT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_SSHORT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_SSHORT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_ULONG_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_ULONG_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_SLONG_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_SLONG_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_UBIGINT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_UBIGINT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_SBIGINT_MEMBER )
ZLV_SINGLE_INTERVAL_SQL_TARGETS( ZLV_SBIGINT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_BIT_MEMBER )
ZLV_NUMBER_SQL_TARGETS( ZLV_BOOLEAN_MEMBER )
