/*
 * zlvCNumericToSql.cpp: application SQL_NUMERIC_STRUCT values to server
 * values.
 *
 * The work is exact, in 128-bit integers on the stack: integer and
 * interval images are written straight into the value, NUMBER and FLOAT
 * are built from the magnitude and the scale by the data-type layer.  A
 * fraction sent to an integer target is dropped without a message; an
 * interval target refuses any fraction it cannot hold.
 */
#include <cmath>
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSqlShared.h>
#include <zlvCNumberToSql.h>

/* The digits of a magnitude below 2^128. */
#define ZLV_NUMERIC_MAX_DIGITS  39

/* Its decimal text: a sign, the digits and an exponent of at most "E-128". */
#define ZLV_NUMERIC_TEXT_SIZE   ( 1 + ZLV_NUMERIC_MAX_DIGITS + 5 )

// The microsecond constants split a second count into days and a remainder: one day is 86400
// seconds times 1000000. ZLV_MAX_INTERVAL_SECOND is 2^32 - 1, and whole seconds must not exceed it
// before they are cast to a signed type.
#define ZLV_MICROS_PER_SECOND   STL_INT64_C( 1000000 )
#define ZLV_MICROS_PER_DAY      STL_INT64_C( 86400000000 )
#define ZLV_MAX_INTERVAL_SECOND STL_INT64_C( 4294967295 )

// The struct's val holds 16 bytes, least significant first, so each half is built from its top
// byte down: val[0..7] become mLowDigit and val[8..15] mHighDigit. Bytes 0x39, 0x30 and then zeros
// give 0x3039, which is 12345. Nothing is range-checked here, so the result can be as large as
// 2^128 - 1 until zlvValidationCNumericWithAPD has run.
static stlUInt128 zlvGetMagnitude( const SQL_NUMERIC_STRUCT * aNumeric )
{
    stlUInt128 sMagnitude = { 0, 0 };
    stlInt32   i;

    for( i = 7; i >= 0; i-- )
    {
        sMagnitude.mLowDigit = ( sMagnitude.mLowDigit << 8 ) | aNumeric->val[i];
        sMagnitude.mHighDigit = ( sMagnitude.mHighDigit << 8 ) | aNumeric->val[i + 8];
    }

    return sMagnitude;
}

static stlBool zlvIsZero( stlUInt128 aValue )
{
    return ( ( aValue.mHighDigit == 0 ) && ( aValue.mLowDigit == 0 ) ) ? STL_TRUE : STL_FALSE;
}

/* Decimal digits of a magnitude (1 for zero, 39 at most). */
static stlInt32 zlvCountDigits( stlUInt128 aValue )
{
    // Starts at 1 so that zero counts as one digit, then climbs while the value reaches the next
    // power of ten. 12345 passes 10, 100, 1000 and 10000, stops at 100000 and gives 5.
    stlInt32 sDigits = 1;

    // The index test must come first: it keeps the lookup inside the power table, and a value of
    // 10^38 or more leaves the loop with 39.
    while( ( sDigits <= gPreDefinedPowMaxUInt128 ) &&
           ( stlCmpUInt128( aValue, gPreDefinedPowUInt128[sDigits] ) >= 0 ) )
    {
        sDigits++;
    }

    return sDigits;
}

stlStatus zlvValidationCNumericWithAPD( const SQL_NUMERIC_STRUCT * aNumeric,
                                        zldDescRec               * aApdRec,
                                        stlErrorStack            * aErrorStack )
{
    // The target routines call this before they use the scale, so later code can negate it and
    // rely on an exponent of at most three digits. The last test compares with the table's largest
    // power, because 16 bytes can hold values somewhat above 10^38. The sign is 1 for positive and
    // 0 for negative; any other byte is refused.
    if( ( aNumeric->sign > 1 ) ||
        ( aApdRec->mScale < -128 ) || ( aApdRec->mScale > 127 ) ||
        ( stlCmpUInt128( zlvGetMagnitude( aNumeric ), gPreDefinedPowUInt128[gPreDefinedPowMaxUInt128] ) >= 0 ) )
    {
        zlvPushConvertError( ZLE_ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE, ZLV_DETAIL_INVALID_NUMERIC_STRUCT,
                             aErrorStack );
        return STL_FAILURE;
    }

    return STL_SUCCESS;
}

stlStatus zlvGetUInt128FromCNumeric( const SQL_NUMERIC_STRUCT * aNumeric,
                                     stlUInt128               * aResult,
                                     stlInt32                   aScale,
                                     stlErrorStack            * aErrorStack )
{
    stlUInt128 sMagnitude = zlvGetMagnitude( aNumeric );
    stlUInt128 sZero = { 0, 0 };

    *aResult = sZero;

    // Zero is zero at any scale. Without this early return a zero with scale -128 would fail the
    // table test below and be reported as an overflow.
    if( zlvIsZero( sMagnitude ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    // A positive scale divides: 12345 at scale 2 gives 123, and the remainder 45 is discarded.
    if( aScale > 0 )
    {
        // With at least as many decimals as digits the integer part is zero, which aResult already
        // holds: 12345 at scale 5 is 0.12345. The test also bounds the table index, since a
        // magnitude has at most 39 digits and the scale used is therefore at most 38.
        if( aScale < zlvCountDigits( sMagnitude ) )
        {
            (void)stlDivUInt128( sMagnitude, gPreDefinedPowUInt128[aScale], aResult );
        }
        return STL_SUCCESS;
    }

    // Scale zero or below multiplies: 12 at scale -3 gives 12000. The first test guards the table
    // index and refuses nothing that could fit, because even 1 times 10^39 is beyond 2^128. The
    // multiplication itself reports an overflow of 128 bits.
    if( ( -aScale > gPreDefinedPowMaxUInt128 ) ||
        ( stlMulUInt128( sMagnitude, gPreDefinedPowUInt128[-aScale], aResult ) == STL_FALSE ) )
    {
        *aResult = sZero;
        return zlvPushParamWholeTruncated( aErrorStack );
    }

    return STL_SUCCESS;
}

// Writes the magnitude as an integer and leaves the scale to the exponent, so no decimal point is
// ever placed. 12345 with sign 0 gives "-12345E-2" at scale 2 and "-12345E+3" at scale -3. The
// scale is expected to have passed validation, as the exponent code produces three digits at most.
stlInt32 zlvSqlNumericStructToDecimalString( const SQL_NUMERIC_STRUCT * aNumeric,
                                             stlInt64                   aLimit,
                                             stlChar                  * aText,
                                             stlInt64                 * aLength,
                                             stlInt32                   aScale )
{
    stlChar    sDigits[ZLV_NUMERIC_MAX_DIGITS];
    stlChar    sExponent[16];
    stlUInt128 sValue = zlvGetMagnitude( aNumeric );
    stlUInt32  sDigit;
    stlInt32   sCount = 0;
    stlInt32   sExponentLength;
    stlInt32   sExponentValue;
    stlInt64   sLength;
    stlInt64   i;

    /* least significant digit first */
    do
    {
        (void)stlDivisionUInt128By32( &sValue, 10, &sValue, &sDigit );
        // The body runs once before the test, so a zero magnitude still yields the digit '0'. The
        // count test keeps the writes inside sDigits.
        sDigits[sCount++] = (stlChar)( '0' + sDigit );
    } while( ( zlvIsZero( sValue ) == STL_FALSE ) && ( sCount < ZLV_NUMERIC_MAX_DIGITS ) );

    /* "E", the sign and the exponent's digits, most significant first (on every parameter row: no printf) */
    sExponentValue = ( aScale > 0 ) ? aScale : -aScale;
    sExponent[0] = 'E';
    // The exponent's sign is the opposite of the scale's, and scale 0 is written as "E+0".
    sExponent[1] = ( aScale > 0 ) ? '-' : '+';
    sExponentLength = 2;
    if( sExponentValue >= 100 )
    {
        sExponent[sExponentLength++] = (stlChar)( '0' + sExponentValue / 100 );
    }
    // This tests the full exponent, not what is left after the hundreds, so an inner zero
    // survives: 105 gives '1', then '0' from ( 105 / 10 ) % 10, then '5'.
    if( sExponentValue >= 10 )
    {
        sExponent[sExponentLength++] = (stlChar)( '0' + ( sExponentValue / 10 ) % 10 );
    }
    sExponent[sExponentLength++] = (stlChar)( '0' + sExponentValue % 10 );

    // The full length is known before the first byte is written, so a text that does not fit
    // leaves aText untouched.
    sLength = ( ( aNumeric->sign == 0 ) ? 1 : 0 ) + sCount + sExponentLength;
    if( sLength > aLimit )
    {
        *aLength = 0;
        return 1;
    }

    sLength = 0;
    if( aNumeric->sign == 0 )
    {
        aText[sLength++] = '-';
    }
    // The digits were collected from the least significant end, so they are copied out backwards.
    for( i = sCount - 1; i >= 0; i-- )
    {
        aText[sLength++] = sDigits[i];
    }
    stlMemmove( aText + sLength, sExponent, (stlSize)sExponentLength );
    *aLength = sLength + sExponentLength;

    return 0;
}

/*
 * Integer targets: the image of aWidth bytes, at most aMax for a positive
 * value (one more for a negative one), and no scale below aMinScale.
 */
static stlStatus zlvNumericToInteger( const SQL_NUMERIC_STRUCT * aNumeric,
                                      zldDescRec               * aApdRec,
                                      stlInt32                   aWidth,
                                      stlUInt64                  aMax,
                                      stlInt32                   aMinScale,
                                      dtlDataValue             * aDataValue,
                                      stlErrorStack            * aErrorStack )
{
    stlUInt128 sResult;
    stlUInt64  sMagnitude;
    stlInt64   sValue = 0;
    stlInt16   sShort;
    stlInt32   sLong;

    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlvGetUInt128FromCNumeric( aNumeric, &sResult, aApdRec->mScale, aErrorStack ) == STL_SUCCESS );

    // A zero result, which includes a fraction such as 0.5 once it has been cut, skips the range
    // tests and is stored as 0 whatever its scale.
    if( zlvIsZero( sResult ) == STL_FALSE )
    {
        // A non-zero magnitude at a scale below aMinScale is at least 10 to a power that the
        // target cannot hold: 10^19 for BIGINT, 10^10 for INTEGER and 10^5 for SMALLINT. The limit
        // therefore refuses no value that would have fitted.
        STL_TRY_THROW( aApdRec->mScale >= aMinScale, RAMP_ERR_OUT_OF_RANGE );
        // The upper half must be empty before the lower half is taken alone; otherwise 2^64 would
        // be stored as 0.
        STL_TRY_THROW( sResult.mHighDigit == 0, RAMP_ERR_OUT_OF_RANGE );
        sMagnitude = sResult.mLowDigit;
        // Two's complement has one more negative value than positive: for SMALLINT, 32768 passes
        // with sign 0 and is refused with sign 1. The sum is unsigned, so adding 1 to the BIGINT
        // maximum does not overflow.
        STL_TRY_THROW( sMagnitude <= aMax + ( ( aNumeric->sign == 0 ) ? 1 : 0 ), RAMP_ERR_OUT_OF_RANGE );
        // The negation is done in unsigned arithmetic, so a magnitude of 2^63 becomes the smallest
        // stlInt64 without a signed overflow on the way.
        sValue = ( aNumeric->sign == 0 ) ? (stlInt64)( 0 - sMagnitude ) : (stlInt64)sMagnitude;
    }

    // The room is checked for zero values too, since the image is written at its full width in
    // every case.
    STL_TRY_THROW( aDataValue->mBufferSize >= aWidth, RAMP_ERR_OUT_OF_RANGE );
    switch( aWidth )
    {
        case 2:
            // The narrowing here and in the next case loses nothing, because the range test has
            // already held the value to the limits of the target.
            sShort = (stlInt16)sValue;
            stlCopy2Bytes( aDataValue->mValue, &sShort );
            break;
        case 4:
            sLong = (stlInt32)sValue;
            stlCopy4Bytes( aDataValue->mValue, &sLong );
            break;
        default:
            stlCopy8Bytes( aDataValue->mValue, &sValue );
            break;
    }
    aDataValue->mLength = aWidth;

    return STL_SUCCESS;

    // The two helpers called at the top push their own errors, so this handler adds one for the
    // range and room tests made in this function.
    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        (void)zlvPushParamWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The struct's value at the APD scale, read as its decimal text by the
 * standard layer's parser: the nearest double, or for aSingle the nearest
 * float (widened), never a value rounded twice.  A value beyond a float's
 * range comes back as its nearest double, for the REAL setter to refuse.
 */
static stlStatus zlvNumericToReal( const SQL_NUMERIC_STRUCT * aNumeric,
                                   zldDescRec               * aApdRec,
                                   stlBool                    aSingle,
                                   stlFloat64               * aValue,
                                   stlErrorStack            * aErrorStack )
{
    stlChar    sText[ZLV_NUMERIC_TEXT_SIZE];
    stlInt64   sLength = 0;
    stlFloat32 sSingle = 0.0f;

    // Validation comes before the text is built: it limits the magnitude to 38 digits and the
    // exponent to three, which is what makes the text fit sText.
    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );

    /* a valid struct always fits */
    STL_TRY_THROW( zlvSqlNumericStructToDecimalString( aNumeric, STL_SIZEOF( sText ), sText, &sLength,
                                                       aApdRec->mScale ) == 0, RAMP_ERR_WHOLE );

    // For a REAL target the text is parsed directly to single precision. Going through a double
    // first would round twice and could land on a neighbouring float.
    if( aSingle == STL_TRUE )
    {
        // When the float parser fails, its error is popped and the code falls through to the
        // double parser, so a later success does not leave a stale message on the stack.
        if( stlStrToFloat32( sText, sLength, NULL, &sSingle, aErrorStack ) == STL_SUCCESS )
        {
            *aValue = sSingle;
            return STL_SUCCESS;
        }
        (void)stlPopError( aErrorStack );
    }

    /* at most 38 digits times 10^128 or over 10^127: always within a double's range */
    if( stlStrToFloat64( sText, sLength, NULL, aValue, aErrorStack ) != STL_SUCCESS )
    {
        (void)stlPopError( aErrorStack );
        STL_THROW( RAMP_ERR_WHOLE );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushParamWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// DOUBLE, REAL, BIT and BOOLEAN share one path: the struct becomes a double, and the shared
// setters apply the rules of the target.
static stlStatus zlvNumericToDouble( zlsStmt                  * aStmt,
                                     const SQL_NUMERIC_STRUCT * aNumeric,
                                     zldDescRec               * aApdRec,
                                     SQLSMALLINT                aSqlType,
                                     zldDescRec               * aIpdRec,
                                     dtlDataValue             * aDataValue,
                                     stlErrorStack            * aErrorStack )
{
    stlFloat64 sValue = 0.0;
    // Only REAL asks for the nearest float. The same flag later tells zlvSetRealToSql that the
    // double is a widened float.
    stlBool    sSingle = ( aSqlType == SQL_REAL ) ? STL_TRUE : STL_FALSE;

    STL_TRY( zlvNumericToReal( aNumeric, aApdRec, sSingle, &sValue, aErrorStack ) == STL_SUCCESS );

    // BIT and BOOLEAN leave here because they have a rule of their own: a magnitude of 5 at scale
    // 1 is 0.5, lies between 0 and 1, and gives 22001 instead of being cut to 0.
    if( ( aSqlType == SQL_BIT ) || ( aSqlType == SQL_BOOLEAN ) )
    {
        return zlvSetBitFromReal( aStmt, sValue, aSqlType, aIpdRec, aDataValue, aErrorStack );
    }

    if( std::isinf( sValue ) )
    {
        return zlvPushParamWholeTruncated( aErrorStack );
    }

    /* DOUBLE, or REAL from its nearest float: the setter refuses what single precision cannot hold */
    return zlvSetRealToSql( aStmt, sValue, sSingle, aSqlType, aIpdRec, aDataValue, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* NUMBER and FLOAT: the magnitude and the APD scale straight to the image, rounded as the decimal text would be. */
static stlStatus zlvNumericToNumber( const SQL_NUMERIC_STRUCT * aNumeric,
                                     zldDescRec               * aApdRec,
                                     SQLSMALLINT                aSqlType,
                                     zldDescRec               * aIpdRec,
                                     dtlDataValue             * aDataValue,
                                     stlErrorStack            * aErrorStack )
{
    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );

    // No double is involved on this path, so all 38 digits reach the data-type layer. Sign 0 is
    // passed as STL_TRUE, meaning negative. FLOAT has a precision but no scale, hence
    // DTL_NOT_APPLICABLE in place of the IPD scale.
    return dtlNumericSetValueFromUInt128( ( aSqlType == SQL_FLOAT ) ? DTL_TYPE_FLOAT : DTL_TYPE_NUMBER,
                                          zlvGetMagnitude( aNumeric ),
                                          ( aNumeric->sign == 0 ) ? STL_TRUE : STL_FALSE,
                                          aApdRec->mScale,
                                          aIpdRec->mPrecision,
                                          ( aSqlType == SQL_FLOAT ) ? DTL_NOT_APPLICABLE : aIpdRec->mScale,
                                          zlvGetCToSqlRoom( aIpdRec, aDataValue ),
                                          aDataValue,
                                          aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* The decimal text straight into the value: ASCII, not converted, not padded. */
static stlStatus zlvNumericToText( const SQL_NUMERIC_STRUCT * aNumeric,
                                   zldDescRec               * aApdRec,
                                   SQLSMALLINT                aSqlType,
                                   zldDescRec               * aIpdRec,
                                   dtlDataValue             * aDataValue,
                                   stlErrorStack            * aErrorStack )
{
    stlInt64 sLength = 0;
    // Two limits apply: sLimit is the room that may be written, sMax the length that the
    // parameter's type allows. LONGVARCHAR takes the type's maximum instead of the descriptor's
    // length.
    stlInt64 sLimit = zlvGetCToSqlRoom( aIpdRec, aDataValue );
    stlInt64 sMax = ( aSqlType == SQL_LONGVARCHAR ) ? DTL_LONGVARYING_MAX_PRECISION : aIpdRec->mLength;

    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );

    // The room is tested before writing and the declared length after it. 12345 at scale 2 is
    // "12345E-2", 8 bytes, so a VARCHAR(7) refuses it even if the buffer could take it. In that
    // case mValue has been written but mLength has not been set, so its content must not be used.
    if( ( zlvSqlNumericStructToDecimalString( aNumeric, sLimit, (stlChar *)aDataValue->mValue, &sLength,
                                              aApdRec->mScale ) != 0 ) ||
        ( sLength > sMax ) )
    {
        return zlvPushParamTruncated( aErrorStack );
    }
    aDataValue->mLength = sLength;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The whole part and the rest below 1 of a non-zero magnitude at an
 * interval's scale (-5 to 37); STL_FALSE outside those scales or when the
 * whole part leaves 128 bits.
 */
static stlBool zlvSplitIntervalMagnitude( stlUInt128   aMagnitude,
                                          stlInt32     aScale,
                                          stlUInt128 * aWhole,
                                          stlUInt128 * aRest )
{
    // Both ends of this range lie inside the power table, so the two lookups below need no further
    // test.
    if( ( aScale < -5 ) || ( aScale > 37 ) )
    {
        return STL_FALSE;
    }
    // Without decimals there is no rest, and aRest is not written. Callers must set it to zero
    // beforehand, as both interval routines do.
    if( aScale <= 0 )
    {
        return stlMulUInt128( aMagnitude, gPreDefinedPowUInt128[-aScale], aWhole );
    }
    // 150 at scale 2 gives a whole part of 1 and a rest of 50, the rest being counted in units of
    // 10^-aScale.
    return stlDivRemUInt128( aMagnitude, gPreDefinedPowUInt128[aScale], aWhole, aRest );
}

/*
 * The whole value of a single-field interval other than SECOND: a
 * fraction, a scale beyond the tables or a field of 2^63 or more is 22015.
 */
static stlStatus zlvNumericToIntervalField( zlsStmt                  * aStmt,
                                            const SQL_NUMERIC_STRUCT * aNumeric,
                                            zldDescRec               * aApdRec,
                                            SQLSMALLINT                aSqlType,
                                            zldDescRec               * aIpdRec,
                                            dtlDataValue             * aDataValue,
                                            stlErrorStack            * aErrorStack )
{
    stlUInt128 sMagnitude = zlvGetMagnitude( aNumeric );
    stlUInt128 sField = { 0, 0 };
    stlUInt128 sRest = { 0, 0 };
    stlInt32   sScale = aApdRec->mScale;
    stlInt64   sValue;

    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );

    // Zero skips the split, which would otherwise refuse it at a scale outside -5 to 37; sField
    // then keeps its initial zero.
    if( zlvIsZero( sMagnitude ) == STL_FALSE )
    {
        STL_TRY_THROW( zlvSplitIntervalMagnitude( sMagnitude, sScale, &sField, &sRest ) == STL_TRUE,
                       RAMP_ERR_LEADING_FIELD );
        // Unlike the integer targets, a fraction is an error here. For an INTERVAL DAY, 1200 at
        // scale 2 is 12 days, while 1250 leaves a rest of 50 and is refused.
        STL_TRY_THROW( zlvIsZero( sRest ) == STL_TRUE, RAMP_ERR_LEADING_FIELD );
        // Holding the field to the stlInt64 maximum makes both the cast and the negation below
        // exact.
        STL_TRY_THROW( ( sField.mHighDigit == 0 ) && ( sField.mLowDigit <= (stlUInt64)STL_INT64_MAX ),
                       RAMP_ERR_LEADING_FIELD );
    }

    sValue = (stlInt64)sField.mLowDigit;
    if( aNumeric->sign == 0 )
    {
        sValue = -sValue;
    }

    // The signed count is now an ordinary integer, so the shared integer setter builds the
    // interval for the given type.
    return zlvSetSqlFromInteger( aStmt, aSqlType, sValue, aIpdRec, aDataValue, aErrorStack );

    STL_CATCH( RAMP_ERR_LEADING_FIELD )
    {
        (void)zlvPushParamLeadingFieldLoss( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The count of a leading precision's limit: 10^p for 2 to 5, 10^6 for any other. */
static stlInt64 zlvGetLeadingLimit( stlInt64 aLeadingPrecision )
{
    // Entry 0 belongs to precision 2, hence the index shift below. The limit is exclusive:
    // precision 2 allows 99 and refuses 100.
    static const stlInt64 sLimits[] = { 100, 1000, 10000, 100000 };

    if( ( aLeadingPrecision >= 2 ) && ( aLeadingPrecision <= 5 ) )
    {
        return sLimits[aLeadingPrecision - 2];
    }
    return 1000000;
}

/* INTERVAL SECOND: whole seconds and microseconds, the image written here. */
static stlStatus zlvNumericToIntervalSecond( const SQL_NUMERIC_STRUCT * aNumeric,
                                             zldDescRec               * aApdRec,
                                             zldDescRec               * aIpdRec,
                                             dtlDataValue             * aDataValue,
                                             stlErrorStack            * aErrorStack )
{
    dtlIntervalDayToSecondType sInterval;
    stlUInt128                 sMagnitude = zlvGetMagnitude( aNumeric );
    stlUInt128                 sSeconds = { 0, 0 };
    stlUInt128                 sRest = { 0, 0 };
    stlUInt128                 sMicros = { 0, 0 };
    stlInt32                   sScale = aApdRec->mScale;
    stlInt64                   sMicro = 0;
    stlInt64                   sTotal;
    stlInt32                   sDigits;

    STL_TRY( zlvValidationCNumericWithAPD( aNumeric, aApdRec, aErrorStack ) == STL_SUCCESS );

    if( zlvIsZero( sMagnitude ) == STL_FALSE )
    {
        STL_TRY_THROW( zlvSplitIntervalMagnitude( sMagnitude, sScale, &sSeconds, &sRest ) == STL_TRUE,
                       RAMP_ERR_LEADING_FIELD );
        // The rest is a count of 10^-sScale seconds and is rescaled to microseconds: 12345 at
        // scale 2 is 123 seconds with a rest of 45, and 45 times 10^4 gives 450000. As the rest is
        // below 10^sScale, the result stays below 1000000 and fits the low half.
        if( sScale > 0 )
        {
            // From scale 6 upwards the rest is divided instead: 150000001 at scale 8 leaves
            // 50000001, which divided by 100 gives 500000.
            if( sScale >= 6 )
            {
                /* digits beyond the microsecond are dropped */
                (void)stlDivUInt128( sRest, gPreDefinedPowUInt128[sScale - 6], &sMicros );
            }
            else
            {
                (void)stlMulUInt128( sRest, gPreDefinedPowUInt128[6 - sScale], &sMicros );
            }
            sMicro = (stlInt64)sMicros.mLowDigit;
        }
        // This must precede the signed cast in the leading limit test below: a low half of 2^63 or
        // more would turn negative there and pass as a small number.
        STL_TRY_THROW( ( sSeconds.mHighDigit == 0 ) && ( sSeconds.mLowDigit <= ZLV_MAX_INTERVAL_SECOND ),
                       RAMP_ERR_LEADING_FIELD );

        // Zero microseconds must not enter the loop below, since 0 is divisible by every power and
        // the loop would run past the table.
        if( sMicro != 0 )
        {
            // Counts the fractional digits that matter by removing trailing zeros from six places:
            // 450000 is divisible by 10, 100, 1000 and 10000 but not by 100000, so sDigits ends at
            // 2. A non-zero value below 1000000 stops at 1 at the latest.
            sDigits = 6;
            while( ( sMicro % gPreDefinedPow[7 - sDigits] ) == 0 )
            {
                sDigits--;
            }
            // A fraction needing more digits than the IPD precision is refused, not rounded: .45
            // fails with precision 1. Digits already dropped beyond the microsecond do not count.
            STL_TRY_THROW( sDigits <= aIpdRec->mPrecision, RAMP_ERR_LEADING_FIELD );
        }
        // The leading precision limits the total of seconds, before days are split off: 123
        // seconds need a leading precision of at least 3.
        STL_TRY_THROW( (stlInt64)sSeconds.mLowDigit < zlvGetLeadingLimit( aIpdRec->mDatetimeIntervalPrecision ),
                       RAMP_ERR_LEADING_FIELD );
    }

    STL_TRY_THROW( aDataValue->mBufferSize >= DTL_INTERVAL_DAY_TO_SECOND_SIZE, RAMP_ERR_LEADING_FIELD );

    // The image holds days and microseconds within the day, not plain seconds. 90061 seconds
    // become day 1 and a time of 3661000000. The tests above keep the seconds below 1000000, so
    // the product is far inside 64 bits.
    sTotal = (stlInt64)sSeconds.mLowDigit * ZLV_MICROS_PER_SECOND + sMicro;
    sInterval.mDay = (stlInt32)( sTotal / ZLV_MICROS_PER_DAY );
    sInterval.mTime = sTotal % ZLV_MICROS_PER_DAY;
    // The split is made on the positive total and both parts are negated afterwards, so day and
    // time never carry opposite signs.
    if( aNumeric->sign == 0 )
    {
        sInterval.mDay = -sInterval.mDay;
        sInterval.mTime = -sInterval.mTime;
    }
    sInterval.mIndicator = DTL_INTERVAL_INDICATOR_SECOND;

    stlMemmove( aDataValue->mValue, &sInterval, DTL_INTERVAL_DAY_TO_SECOND_SIZE );
    aDataValue->mLength = DTL_INTERVAL_DAY_TO_SECOND_SIZE;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_LEADING_FIELD )
    {
        (void)zlvPushParamLeadingFieldLoss( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Common entry of the conversions below: it copies the struct and picks the routine by SQL type.
// The integer cases differ only in image width, largest value and lowest scale.
static stlStatus zlvNumericToSql( zlsStmt       * aStmt,
                                  const void    * aParameterValuePtr,
                                  zldDescRec    * aApdRec,
                                  SQLSMALLINT     aSqlType,
                                  zldDescRec    * aIpdRec,
                                  dtlDataValue  * aDataValue,
                                  stlErrorStack * aErrorStack )
{
    SQL_NUMERIC_STRUCT sNumeric;

    /* the 19 bytes have no alignment of their own to rely on */
    stlMemmove( &sNumeric, aParameterValuePtr, STL_SIZEOF( sNumeric ) );

    switch( aSqlType )
    {
        case SQL_BIGINT:
            return zlvNumericToInteger( &sNumeric, aApdRec, 8, STL_INT64_MAX, -18, aDataValue, aErrorStack );
        case SQL_INTEGER:
            return zlvNumericToInteger( &sNumeric, aApdRec, 4, STL_INT32_MAX, -9, aDataValue, aErrorStack );
        case SQL_SMALLINT:
            return zlvNumericToInteger( &sNumeric, aApdRec, 2, STL_INT16_MAX, -4, aDataValue, aErrorStack );
        // TINYINT has the width of SMALLINT but a maximum of 127, so -128 to 127 is accepted.
        case SQL_TINYINT:
            /* held as SMALLINT */
            return zlvNumericToInteger( &sNumeric, aApdRec, 2, 127, -4, aDataValue, aErrorStack );
        case SQL_DOUBLE:
        case SQL_REAL:
        case SQL_BIT:
        case SQL_BOOLEAN:
            return zlvNumericToDouble( aStmt, &sNumeric, aApdRec, aSqlType, aIpdRec, aDataValue, aErrorStack );
        case SQL_NUMERIC:
        case SQL_FLOAT:
            return zlvNumericToNumber( &sNumeric, aApdRec, aSqlType, aIpdRec, aDataValue, aErrorStack );
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            return zlvNumericToText( &sNumeric, aApdRec, aSqlType, aIpdRec, aDataValue, aErrorStack );
        case SQL_INTERVAL_SECOND:
            return zlvNumericToIntervalSecond( &sNumeric, aApdRec, aIpdRec, aDataValue, aErrorStack );
        // The members below send YEAR, MONTH, DAY, HOUR and MINUTE intervals here. SECOND has its
        // own case because it accepts a fraction.
        default:
            return zlvNumericToIntervalField( aStmt, &sNumeric, aApdRec, aSqlType, aIpdRec, aDataValue,
                                              aErrorStack );
    }
}

// Defines one conversion function per target, with the SQL type fixed as a constant. The argument
// names in the call must match the parameters that ZLV_C_TO_SQL_MEMBER declares.
#define ZLV_NUMERIC_MEMBER( aWord, aSqlType )                                                        \
    ZLV_C_TO_SQL_MEMBER( zlvCNumericToSql##aWord, STL_FALSE,                                \
                         zlvNumericToSql( aStmt, aParameterValuePtr, aApdRec, aSqlType, aIpdRec, aDataValue, \
                                          aErrorStack ) )

// A type added to this list also needs a case in zlvNumericToSql unless it is a single-field
// interval, because the default branch treats whatever reaches it as one.
ZLV_NUMERIC_MEMBER( BigInt, SQL_BIGINT )
ZLV_NUMERIC_MEMBER( Integer, SQL_INTEGER )
ZLV_NUMERIC_MEMBER( SmallInt, SQL_SMALLINT )
ZLV_NUMERIC_MEMBER( TinyInt, SQL_TINYINT )
ZLV_NUMERIC_MEMBER( Double, SQL_DOUBLE )
ZLV_NUMERIC_MEMBER( Real, SQL_REAL )
ZLV_NUMERIC_MEMBER( Bit, SQL_BIT )
ZLV_NUMERIC_MEMBER( Boolean, SQL_BOOLEAN )
ZLV_NUMERIC_MEMBER( Numeric, SQL_NUMERIC )
ZLV_NUMERIC_MEMBER( Float, SQL_FLOAT )
ZLV_NUMERIC_MEMBER( Char, SQL_CHAR )
ZLV_NUMERIC_MEMBER( VarChar, SQL_VARCHAR )
ZLV_NUMERIC_MEMBER( LongVarChar, SQL_LONGVARCHAR )
ZLV_NUMERIC_MEMBER( IntervalYear, SQL_INTERVAL_YEAR )
ZLV_NUMERIC_MEMBER( IntervalMonth, SQL_INTERVAL_MONTH )
ZLV_NUMERIC_MEMBER( IntervalDay, SQL_INTERVAL_DAY )
ZLV_NUMERIC_MEMBER( IntervalHour, SQL_INTERVAL_HOUR )
ZLV_NUMERIC_MEMBER( IntervalMinute, SQL_INTERVAL_MINUTE )
ZLV_NUMERIC_MEMBER( IntervalSecond, SQL_INTERVAL_SECOND )
