/*
 * zlvFamilyCommon.cpp: pieces the server-to-C conversion families share.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>

// Supplies the closing steps of server-to-C conversions: pushing truncation errors, testing and
// storing integers, copying whole images or text, and building interval targets. The usual path is
// test, write, finish: a worker checks range or room, writes the target, then calls
// zlvEndFixedSqlToC with the length and a truncation flag. Because the checks come first, a value
// rejected for range or room leaves the target and the indicator untouched here. The integer
// ranges are constant tables that zlvGetIntegerRange hands out by pointer, and their fields drive
// zlvIsInIntegerRange and zlvStoreInteger. No other state is kept between calls.
stlStatus zlvPushWholeTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_WHOLE_TRUNCATED, aErrorStack );
    return STL_FAILURE;
}

// Returns nothing because a lost fraction does not fail the conversion. The caller still has to
// pass its own truncation flag on to zlvEndFixedSqlToC, as zlvEndFractionSqlToC does.
void zlvPushFractionTruncated( stlErrorStack * aErrorStack )
{
    zlvPushConvertWarning( ZLE_ERRCODE_FRACTIONAL_TRUNCATION, ZLV_DETAIL_FRACTION_TRUNCATED, aErrorStack );
}

void zlvEndFractionSqlToC( const dtlDataValue * aDataValue,
                           stlInt64           * aOffset,
                           SQLLEN             * aIndicator,
                           SQLLEN               aLength,
                           stlBool              aTruncated,
                           SQLRETURN          * aReturn,
                           stlErrorStack      * aErrorStack )
{
    if( aTruncated == STL_TRUE )
    {
        zlvPushFractionTruncated( aErrorStack );
    }
    // The same flag that pushed the warning goes along here, so the diagnostic and the outcome
    // given through aReturn are decided by one value.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, aLength, aTruncated, aReturn );
}

// The scale arrives as 64 bits but ends in a signed byte. Without this test a scale of 200 would
// wrap to -56 and silently change the number's magnitude.
stlStatus zlvCheckNumericScale( stlInt64 aScale, stlErrorStack * aErrorStack )
{
    if( ( aScale < -128 ) || ( aScale > 127 ) )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_SCALE_OUT_OF_RANGE, aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

/*
 * Integer C types
 */
const zlvIntegerRange gZlvRangeBit      = { 0, 1, 1, STL_FALSE };
const zlvIntegerRange gZlvRangeUTinyInt = { 0, 255, 1, STL_FALSE };
// The top of a range is mMin + mSpan, here -128 + 255 = 127. A new entry must keep that sum equal
// to the type's maximum.
const zlvIntegerRange gZlvRangeSTinyInt = { -128, 255, 1, STL_TRUE };
const zlvIntegerRange gZlvRangeUShort   = { 0, 65535, 2, STL_FALSE };
const zlvIntegerRange gZlvRangeSShort   = { -32768, 65535, 2, STL_TRUE };
const zlvIntegerRange gZlvRangeULong    = { 0, 4294967295ULL, 4, STL_FALSE };
const zlvIntegerRange gZlvRangeSLong    = { -2147483648LL, 4294967295ULL, 4, STL_TRUE };
const zlvIntegerRange gZlvRangeUBigInt  = { 0, 18446744073709551615ULL, 8, STL_FALSE };
// The span 2^64 - 1 covers every 64-bit pattern, so the range test accepts any stlInt64 for this
// type.
const zlvIntegerRange gZlvRangeSBigInt  = { STL_INT64_MIN, 18446744073709551615ULL, 8, STL_TRUE };

// Picks the table entry that governs both the range test and the number of bytes stored. The
// result points to constant data, so the caller must not free or change it.
const zlvIntegerRange * zlvGetIntegerRange( SQLSMALLINT aCType )
{
    switch( aCType )
    {
        case SQL_C_BIT:
            return &gZlvRangeBit;
        case SQL_C_UTINYINT:
            return &gZlvRangeUTinyInt;
        case SQL_C_STINYINT:
        // The C types without an explicit sign (SQL_C_TINYINT, SQL_C_SHORT, SQL_C_LONG) share the
        // signed ranges.
        case SQL_C_TINYINT:
            return &gZlvRangeSTinyInt;
        case SQL_C_USHORT:
            return &gZlvRangeUShort;
        case SQL_C_SSHORT:
        case SQL_C_SHORT:
            return &gZlvRangeSShort;
        case SQL_C_ULONG:
            return &gZlvRangeULong;
        case SQL_C_SLONG:
        case SQL_C_LONG:
            return &gZlvRangeSLong;
        case SQL_C_UBIGINT:
            return &gZlvRangeUBigInt;
        // An unlisted type gets the 8-byte range, and zlvStoreInteger would then write 8 bytes.
        // Callers must therefore pass only integer C types, or targets at least that wide.
        default:
            return &gZlvRangeSBigInt;
    }
}

stlBool zlvIsInIntegerRange( stlInt64 aValue, const zlvIntegerRange * aRange )
{
    /* a negative value never has a value in an unsigned type, the 64-bit one included */
    if( ( aRange->mSigned == STL_FALSE ) && ( aValue < 0 ) )
    {
        return STL_FALSE;
    }

    // One unsigned comparison tests both ends, since a value below mMin wraps to a huge offset.
    // For -128 to 127: -5 gives offset 123 and passes, 200 gives 328 and fails, -129 wraps to 2^64
    // - 1 and fails.
    return ( ( (stlUInt64)aValue - (stlUInt64)aRange->mMin ) <= aRange->mSpan ) ? STL_TRUE : STL_FALSE;
}

// Narrows by plain casts, so the value must have passed zlvIsInIntegerRange first; otherwise
// high-order bits are lost without notice. A negative value keeps its two's complement pattern: -1
// at width 2 is stored as 0xFFFF.
void zlvStoreInteger( stlInt64 aValue, stlInt32 aWidth, void * aTarget )
{
    stlUInt8  sByte;
    stlUInt16 sShort;
    stlUInt32 sLong;

    switch( aWidth )
    {
        case 1:
            sByte = (stlUInt8)aValue;
            stlCopy1Bytes( aTarget, &sByte );
            break;
        case 2:
            sShort = (stlUInt16)aValue;
            stlCopy2Bytes( aTarget, &sShort );
            break;
        case 4:
            sLong = (stlUInt32)aValue;
            stlCopy4Bytes( aTarget, &sLong );
            break;
        // Every width other than 1, 2 and 4 writes the full 8 bytes.
        default:
            stlCopy8Bytes( aTarget, &aValue );
            break;
    }
}

/*
 * Text and binary
 */
void zlvWriteAsciiWide( void * aBuffer, const stlChar * aText, stlInt64 aLength )
{
    SQLWCHAR   sUnit;
    stlChar  * sTarget = (stlChar *)aBuffer;
    stlInt64   i;

    // The bound is inclusive: the extra pass at i == aLength writes the zero unit. A text of 4
    // characters therefore fills 10 bytes, and an empty one still writes 2.
    for( i = 0; i <= aLength; i++ )
    {
        // The cast through stlUInt8 keeps a byte above 127 from being sign-extended into a
        // different code unit.
        sUnit = ( i < aLength ) ? (SQLWCHAR)(stlUInt8)aText[i] : 0;
        stlCopy2Bytes( sTarget + 2 * i, &sUnit );
    }
}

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
                         stlErrorStack * aErrorStack )
{
    void     * sBuffer;
    stlInt64   sBufferLength;

    // The buffer and its size come from here rather than straight from aTargetValuePtr, because
    // aLongVarying can change where the bytes go and how many fit.
    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, aLongVarying, &sBuffer, &sBufferLength );

    // aSize counts the terminator while aLength does not: "-12" needs 4 bytes and reports 3.
    // Returning before the copy means a short buffer never receives part of a value.
    if( sBufferLength < aSize )
    {
        return zlvPushWholeTruncated( aErrorStack );
    }

    stlMemmove( sBuffer, aBytes, (stlSize)aSize );
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, aLength, STL_FALSE, aReturn );

    return STL_SUCCESS;
}

stlStatus zlvImageToBinary( stlBool         aLongVarying,
                            dtlDataValue  * aDataValue,
                            stlInt64      * aOffset,
                            void          * aTargetValuePtr,
                            SQLLEN        * aIndicator,
                            zldDescRec    * aArdRec,
                            SQLRETURN     * aReturn,
                            stlErrorStack * aErrorStack )
{
    // An image has no terminator, so the size needed and the length reported are the same. The
    // image must have been checked by the caller, since mValue and mLength are used as they stand.
    return zlvWriteWhole( aDataValue->mValue, aDataValue->mLength, aDataValue->mLength, aLongVarying, aDataValue,
                          aOffset, aTargetValuePtr, aIndicator, aArdRec, aReturn, aErrorStack );
}

/*
 * Intervals
 */
stlStatus zlvGetLeadingPrecision( zlcValueBlockNode * aValueBlock,
                                  dtlDataType         aType,
                                  stlInt64          * aPrecision,
                                  stlErrorStack     * aErrorStack )
{
    stlInt64 sPrecision = DTL_NOT_APPLICABLE;

    if( ( aValueBlock != NULL ) && ( aValueBlock->mBlock != NULL ) )
    {
        sPrecision = aValueBlock->mBlock->mPrecision;
    }
    if( sPrecision == DTL_NOT_APPLICABLE )
    {
        sPrecision = DTL_INTERVAL_MAX_LEADING_PRECISION;
    }
    // The marker has already been replaced by the maximum, so what fails here is a precision the
    // value block really carried.
    if( ( sPrecision < 1 ) || ( sPrecision > DTL_INTERVAL_MAX_LEADING_PRECISION ) )
    {
        // The type serves only as an index into the name table for the message, so aType must be a
        // valid dtlDataType.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_LEADING_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aType], sPrecision, (stlInt64)1,
                      (stlInt64)DTL_INTERVAL_MAX_LEADING_PRECISION );
        return STL_FAILURE;
    }

    *aPrecision = sPrecision;
    return STL_SUCCESS;
}

void zlvInitInterval( SQL_INTERVAL_STRUCT * aInterval, SQLINTERVAL aType, stlBool aIsNegative )
{
    // Clearing the whole structure makes every field that the caller does not set afterwards read
    // as zero, so this has to run before any field is filled.
    stlMemset( aInterval, 0x00, STL_SIZEOF( SQL_INTERVAL_STRUCT ) );
    aInterval->interval_type = aType;
    aInterval->interval_sign = ( aIsNegative == STL_TRUE ) ? SQL_TRUE : SQL_FALSE;
}

stlStatus zlvMakeSingleFieldInterval( SQL_INTERVAL_STRUCT * aInterval,
                                      SQLINTERVAL           aType,
                                      stlInt64              aValue,
                                      stlInt32              aLeadingPrecision,
                                      stlErrorStack       * aErrorStack )
{
    // Negating in unsigned arithmetic keeps the least 64-bit value defined: STL_INT64_MIN becomes
    // 2^63, where a signed negation would overflow.
    stlUInt64  sMagnitude = ( aValue < 0 ) ? ( 0 - (stlUInt64)aValue ) : (stlUInt64)aValue;
    stlFloat64 sLimit = 0.0;

    // The limit is 10 to the leading precision: at precision 2 the limit is 100, so 99 passes and
    // 100 fails. From precision 10 upward that limit exceeds 4294967295, and the last test is the
    // one that protects the cast to SQLUINTEGER. A power that cannot be computed is reported as
    // the same field overflow.
    if( ( stlGet10Pow( aLeadingPrecision, &sLimit, aErrorStack ) == STL_FALSE ) ||
        ( (stlFloat64)sMagnitude >= sLimit ) ||
        ( sMagnitude > 4294967295ULL ) )
    {
        zlvPushConvertError( ZLE_ERRCODE_INTERVAL_FIELD_OVERFLOW, ZLV_DETAIL_LEADING_FIELD_LOSS, aErrorStack );
        return STL_FAILURE;
    }

    // The structure is first touched here, after all tests. It must precede the switch because it
    // clears the fields the switch sets.
    zlvInitInterval( aInterval, aType, ( aValue < 0 ) ? STL_TRUE : STL_FALSE );

    switch( aType )
    {
        case SQL_IS_YEAR:
            aInterval->intval.year_month.year = (SQLUINTEGER)sMagnitude;
            break;
        case SQL_IS_MONTH:
            aInterval->intval.year_month.month = (SQLUINTEGER)sMagnitude;
            break;
        case SQL_IS_DAY:
            aInterval->intval.day_second.day = (SQLUINTEGER)sMagnitude;
            break;
        case SQL_IS_HOUR:
            aInterval->intval.day_second.hour = (SQLUINTEGER)sMagnitude;
            break;
        case SQL_IS_MINUTE:
            aInterval->intval.day_second.minute = (SQLUINTEGER)sMagnitude;
            break;
        // Any type not listed above is stored as seconds, so callers must pass single-field types
        // only.
        default:
            aInterval->intval.day_second.second = (SQLUINTEGER)sMagnitude;
            break;
    }

    return STL_SUCCESS;
}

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
                             stlErrorStack * aErrorStack )
{
    // Holds 1 + 6 + 9 + 1 + 6 = 23 characters and a terminator. The same maximum is given to
    // dtlToStringDataValue as its limit.
    stlChar    sText[ZLV_INTERVAL_TEXT_MAX + 1];
    void     * sTarget = NULL;
    stlChar  * sBuffer;
    stlInt64   sBufferLength = 0;
    stlInt64   sLength = 0;
    stlInt64   sCopied;
    stlBool    sCut;

    zlvGetTargetBuffer( aArdRec, aTargetValuePtr, ( aCType == SQL_C_LONGVARCHAR ) ? STL_TRUE : STL_FALSE,
                        &sTarget, &sBufferLength );
    sBuffer = (stlChar *)sTarget;

    if( aCType == SQL_C_WCHAR )
    {
        // Room is counted in bytes: a whole part of 3 characters needs 2 * (3 + 1) = 8. Testing
        // before the text is built guarantees that a later cut can fall only behind the first
        // aWidth characters.
        STL_TRY_THROW( sBufferLength >= 2 * ( aWidth + 1 ), RAMP_ERR_WHOLE_TRUNCATED );
    }
    else
    {
        STL_TRY_THROW( sBufferLength > aWidth, RAMP_ERR_WHOLE_TRUNCATED );
    }

    STL_TRY( dtlToStringDataValue( aDataValue, aLeadingPrecision, aFractionalPrecision,
                                   ZLV_INTERVAL_TEXT_MAX, sText, &sLength, &aStmt->mDbc->mClientFuncVector,
                                   aStmt, aErrorStack ) == STL_SUCCESS );

    if( aCType == SQL_C_WCHAR )
    {
        // One code unit is set aside for the zero, and an odd last byte is left unused: an 11-byte
        // buffer takes 4 characters and the zero unit, 10 bytes in all.
        sCopied = STL_MIN( sLength, ( sBufferLength - 2 ) / 2 );
        zlvWriteAsciiWide( sBuffer, sText, sCopied );
    }
    else
    {
        // One byte is kept for the terminator: 12 characters into a 10-byte buffer copy 9, with
        // the terminator at index 9.
        sCopied = STL_MIN( sLength, sBufferLength - 1 );
        stlMemmove( sBuffer, sText, sCopied );
        sBuffer[sCopied] = '\0';
    }
    sCut = ( sCopied < sLength ) ? STL_TRUE : STL_FALSE;

    if( sCut == STL_TRUE )
    {
        zlvPushConvertWarning( ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING, ZLV_DETAIL_TEXT_TRUNCATED,
                               aErrorStack );
    }

    // The length passed is that of the full text, not of the copied part, so the application can
    // see how much was cut: 12 characters report 12, or 24 bytes as wide text.
    zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator,
                       (SQLLEN)( ( aCType == SQL_C_WCHAR ) ? sLength * 2 : sLength ), sCut, aReturn );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE_TRUNCATED )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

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
                               stlErrorStack * aErrorStack )
{
    const zlvIntegerRange * sRange;
    stlInt64                sValue;
    stlBool                 sTruncated = STL_FALSE;

    // SQL_C_NUMERIC is handled apart because it takes its scale from aArdRec and keeps the sign
    // beside the magnitude. The integer path below uses neither aStmt nor aArdRec.
    if( aCType == SQL_C_NUMERIC )
    {
        if( aSeconds == STL_TRUE )
        {
            /* the builder reports dropped fraction digits itself */
            STL_TRY( zlvMakeCNumericFromSecond( aStmt, (SQL_NUMERIC_STRUCT *)aTargetValuePtr, (stlUInt64)aCount,
                                                (stlUInt32)aFraction, aArdRec->mScale,
                                                aIsNegative, &sTruncated, aErrorStack ) == STL_SUCCESS );
        }
        else
        {
            STL_TRY( zlvMakeCNumericFromInteger( aStmt, (SQL_NUMERIC_STRUCT *)aTargetValuePtr, (stlUInt64)aCount,
                                                 aArdRec->mScale, 6, aIsNegative,
                                                 aErrorStack ) == STL_SUCCESS );
        }
        zlvEndFixedSqlToC( aDataValue, aOffset, aIndicator, ZLV_LENGTH_NUMERIC, sTruncated, aReturn );
        return STL_SUCCESS;
    }

    // The sign is applied before the range test so that a negative interval fails for unsigned
    // targets. A count of 0 stays 0 whatever its sign: minus half a second passes as 0 and only
    // warns.
    sValue = ( aIsNegative == STL_TRUE ) ? -aCount : aCount;
    sRange = zlvGetIntegerRange( aCType );

    // Only the whole count is tested. 255 seconds with a fraction still fits SQL_C_UTINYINT and
    // ends with a warning, while 256 seconds fails.
    if( zlvIsInIntegerRange( sValue, sRange ) == STL_FALSE )
    {
        return zlvPushWholeTruncated( aErrorStack );
    }
    zlvStoreInteger( sValue, sRange->mWidth, aTargetValuePtr );

    zlvEndFractionSqlToC( aDataValue, aOffset, aIndicator, sRange->mWidth,
                          ( aFraction != 0 ) ? STL_TRUE : STL_FALSE, aReturn, aErrorStack );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
