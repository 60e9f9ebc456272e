/*
 * zlvNumericStruct.cpp: filling an application's SQL_NUMERIC_STRUCT from
 * an integer, from seconds with a microsecond fraction, or from text.
 *
 * Every builder writes the structure at the scale the application asked
 * for: val is the value times 10^scale, truncated toward zero, and the
 * scale byte is that requested scale.  An application that reads val at
 * its bound scale therefore reads the right value whatever the source.
 */
#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvFamily.h>
#include <cmath>

#define ZLV_NUMERIC_MAX_DIGITS   38

/* Decimal digit count of an unsigned 64-bit number (1 for 0). */
static stlInt32 zlvCountDigits( stlUInt64 aValue )
{
    stlInt32 sCount = 1;

    while( ( sCount < STL_PRE_DEFINED_POW_COUNT ) && ( aValue >= gPreDefinedPow[sCount] ) )
    {
        sCount++;
    }

    return sCount;
}

static void zlvWriteNumeric( SQL_NUMERIC_STRUCT * aNumeric,
                             stlUInt8             aPrecision,
                             stlInt16             aScale,
                             stlBool              aIsNegative,
                             stlUInt128           aMagnitude )
{
    stlInt32 i;

    aNumeric->precision = aPrecision;
    aNumeric->scale = (SQLSCHAR)aScale;
    /* a zero result is positive, whatever the source's sign */
    aNumeric->sign = ( ( aIsNegative == STL_TRUE ) &&
                       ( ( aMagnitude.mHighDigit != 0 ) || ( aMagnitude.mLowDigit != 0 ) ) ) ? 0 : 1;

    for( i = 0; i < 8; i++ )
    {
        aNumeric->val[i] = (SQLCHAR)( aMagnitude.mLowDigit >> ( 8 * i ) );
        aNumeric->val[i + 8] = (SQLCHAR)( aMagnitude.mHighDigit >> ( 8 * i ) );
    }
}

/*
 * aValue / 10^aPower when aValue is a multiple of it (a power beyond the
 * 64-bit table divides only 0); STL_FALSE otherwise.
 */
static stlBool zlvDivideExact( stlUInt64 aValue, stlInt32 aPower, stlUInt64 * aResult )
{
    if( aPower >= STL_PRE_DEFINED_POW_COUNT )
    {
        *aResult = 0;
        return ( aValue == 0 ) ? STL_TRUE : STL_FALSE;
    }
    if( ( aValue % gPreDefinedPow[aPower] ) != 0 )
    {
        return STL_FALSE;
    }
    *aResult = aValue / gPreDefinedPow[aPower];
    return STL_TRUE;
}

stlStatus zlvMakeCNumericFromInteger( zlsStmt            * aStmt,
                                      SQL_NUMERIC_STRUCT * aNumeric,
                                      stlUInt64            aMagnitude,
                                      stlInt16             aScale,
                                      stlUInt8             aPrecision,
                                      stlBool              aIsNegative,
                                      stlErrorStack      * aErrorStack )
{
    stlUInt128 sValue = { 0, 0 };
    stlUInt64  sReduced;

    (void)aStmt;

    STL_TRY( zlvCheckNumericScale( aScale, aErrorStack ) == STL_SUCCESS );

    if( aMagnitude != 0 )
    {
        if( aScale < 0 )
        {
            /* the value must end in at least -scale zeros */
            STL_TRY_THROW( zlvDivideExact( aMagnitude, -aScale, &sReduced ) == STL_TRUE, RAMP_ERR_WHOLE );
            sValue.mLowDigit = sReduced;
        }
        else
        {
            STL_TRY_THROW( zlvCountDigits( aMagnitude ) + aScale <= ZLV_NUMERIC_MAX_DIGITS, RAMP_ERR_WHOLE );
            STL_TRY_THROW( stlMulUInt128( (stlUInt128){ 0, aMagnitude },
                                          gPreDefinedPowUInt128[aScale],
                                          &sValue ) == STL_TRUE,
                           RAMP_ERR_WHOLE );
        }
    }

    zlvWriteNumeric( aNumeric, aPrecision, aScale, aIsNegative, sValue );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlvMakeCNumericFromSecond( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     stlUInt64            aSecond,
                                     stlUInt32            aFraction,
                                     stlInt16             aScale,
                                     stlBool              aIsNegative,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack )
{
    stlUInt128 sValue = { 0, 0 };
    stlUInt128 sPart;
    stlUInt64  sReduced;
    stlBool    sTruncated = STL_FALSE;

    (void)aStmt;

    STL_TRY( zlvCheckNumericScale( aScale, aErrorStack ) == STL_SUCCESS );
    STL_TRY_THROW( aFraction < 1000000, RAMP_ERR_WHOLE );

    if( aScale > 0 )
    {
        STL_TRY_THROW( zlvCountDigits( aSecond ) + aScale <= ZLV_NUMERIC_MAX_DIGITS, RAMP_ERR_WHOLE );
        STL_TRY_THROW( stlMulUInt128( (stlUInt128){ 0, aSecond },
                                      gPreDefinedPowUInt128[aScale],
                                      &sValue ) == STL_TRUE,
                       RAMP_ERR_WHOLE );
        if( aScale < 6 )
        {
            sPart = (stlUInt128){ 0, aFraction / gPreDefinedPow[6 - aScale] };
            sTruncated = ( ( aFraction % gPreDefinedPow[6 - aScale] ) != 0 ) ? STL_TRUE : STL_FALSE;
        }
        else
        {
            STL_TRY_THROW( stlMulUInt128( (stlUInt128){ 0, aFraction },
                                          gPreDefinedPowUInt128[aScale - 6],
                                          &sPart ) == STL_TRUE,
                           RAMP_ERR_WHOLE );
        }
        STL_TRY_THROW( stlAddUInt128( sValue, sPart, &sValue ) == STL_TRUE, RAMP_ERR_WHOLE );
    }
    else
    {
        /* no fraction digit survives; the seconds must end in -scale zeros */
        STL_TRY_THROW( zlvDivideExact( aSecond, -aScale, &sReduced ) == STL_TRUE, RAMP_ERR_WHOLE );
        sValue.mLowDigit = sReduced;
        sTruncated = ( aFraction != 0 ) ? STL_TRUE : STL_FALSE;
    }

    zlvWriteNumeric( aNumeric, 12, aScale, aIsNegative, sValue );

    if( sTruncated == STL_TRUE )
    {
        *aTruncated = STL_TRUE;
        zlvPushFractionTruncated( aErrorStack );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

static stlStatus zlvPushInvalidLiteral( stlErrorStack * aErrorStack )
{
    zlvPushConvertError( ZLE_ERRCODE_INVALID_CHARACTER_VALUE_FOR_CAST, ZLV_DETAIL_INVALID_LITERAL, aErrorStack );
    return STL_FAILURE;
}

/*
 * The significant digits aDigits[0 .. aCount - 1] (the last not 0) stand
 * for C x 10^aExponent.  val = C x 10^(aExponent + scale), the digits below
 * the units place of that product dropped (01S07); dropping a nonzero digit
 * of the integer part, as a negative scale can, is an overflow.
 */
static stlStatus zlvDigitsToMagnitude( const stlChar * aDigits,
                                       stlInt32        aCount,
                                       stlInt64        aExponent,
                                       stlInt16        aScale,
                                       stlUInt128    * aMagnitude,
                                       stlBool       * aTruncated,
                                       stlErrorStack * aErrorStack )
{
    stlInt64   sShift = aExponent + aScale;
    stlInt64   sKept = aCount;
    stlUInt64  sHigh = 0;
    stlUInt64  sLow = 0;
    stlInt64   sSplit;
    stlInt64   i;

    *aMagnitude = (stlUInt128){ 0, 0 };

    if( aCount == 0 )
    {
        return STL_SUCCESS;
    }

    if( sShift < 0 )
    {
        sKept = ( -sShift >= aCount ) ? 0 : ( aCount + sShift );
        for( i = sKept; i < aCount; i++ )
        {
            /* the power of ten of digit i in the value */
            STL_TRY_THROW( ( aExponent + ( aCount - 1 - i ) < 0 ) || ( aDigits[i] == '0' ), RAMP_ERR_WHOLE );
        }
        /* the last digit is never 0, so something was lost */
        sShift = 0;
        *aTruncated = STL_TRUE;
    }

    STL_TRY_THROW( sKept + sShift <= ZLV_NUMERIC_MAX_DIGITS, RAMP_ERR_WHOLE );

    sSplit = ( sKept > 19 ) ? ( sKept - 19 ) : 0;
    for( i = 0; i < sSplit; i++ )
    {
        sHigh = sHigh * 10 + (stlUInt64)( aDigits[i] - '0' );
    }
    for( i = sSplit; i < sKept; i++ )
    {
        sLow = sLow * 10 + (stlUInt64)( aDigits[i] - '0' );
    }

    STL_TRY_THROW( stlMulUInt64( sHigh, gPreDefinedPow[19], aMagnitude ) == STL_TRUE, RAMP_ERR_WHOLE );
    STL_TRY_THROW( stlAddUInt128( *aMagnitude, (stlUInt128){ 0, sLow }, aMagnitude ) == STL_TRUE,
                   RAMP_ERR_WHOLE );
    STL_TRY_THROW( stlMulUInt128( *aMagnitude, gPreDefinedPowUInt128[sShift], aMagnitude ) == STL_TRUE,
                   RAMP_ERR_WHOLE );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* One more significant digit than val can hold, so that an overflow is still seen. */
#define ZLV_NUMERIC_KEPT_DIGITS  ( ZLV_NUMERIC_MAX_DIGITS + 1 )

/*
 * Text: blanks, a sign, blanks, digits with at most one point, an
 * optional exponent ("e" or "E", at most four characters after it),
 * trailing blanks.  Only blanks and a sign mean 0.
 */
stlStatus zlvMakeCNumericFromString( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     const stlChar      * aString,
                                     stlInt32             aLength,
                                     stlUInt8             aPrecision,
                                     stlInt16             aScale,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack )
{
    stlChar         sDigits[ZLV_NUMERIC_KEPT_DIGITS];
    const stlChar * sPos = aString;
    const stlChar * sEnd = aString + ( ( aLength < 0 ) ? 0 : aLength );
    const stlChar * sMark;
    stlChar       * sExpEnd = NULL;
    stlBool         sIsNegative = STL_FALSE;
    stlBool         sSeenPoint = STL_FALSE;
    stlBool         sSeenDigit = STL_FALSE;
    stlBool         sTruncated = STL_FALSE;
    stlInt64        sExponent = 0;
    stlInt64        sSigCount = 0;        /* digits from the first nonzero one on */
    stlInt64        sIntSig = 0;          /* of those, the ones before the point */
    stlInt64        sLeadZeros = 0;       /* zeros after the point before the first nonzero digit */
    stlInt64        sLastNonzero = -1;
    stlInt64        sFirstDropped = -1;   /* first nonzero digit beyond the kept ones */
    stlInt64        sFirstPower = 0;
    stlInt32        sCount;
    stlUInt128      sMagnitude = { 0, 0 };

    (void)aStmt;

    *aTruncated = STL_FALSE;
    STL_TRY( zlvCheckNumericScale( aScale, aErrorStack ) == STL_SUCCESS );

    while( ( sPos < sEnd ) && ( stlIsAsciiBlank( *sPos ) == STL_TRUE ) )
    {
        sPos++;
    }
    if( ( sPos < sEnd ) && ( ( *sPos == '-' ) || ( *sPos == '+' ) ) )
    {
        sIsNegative = ( *sPos == '-' ) ? STL_TRUE : STL_FALSE;
        sPos++;
        while( ( sPos < sEnd ) && ( stlIsAsciiBlank( *sPos ) == STL_TRUE ) )
        {
            sPos++;
        }
    }
    while( ( sEnd > sPos ) && ( stlIsAsciiBlank( sEnd[-1] ) == STL_TRUE ) )
    {
        sEnd--;
    }

    if( sPos < sEnd )
    {
        for( ; ( sPos < sEnd ) && ( *sPos != 'e' ) && ( *sPos != 'E' ); sPos++ )
        {
            if( *sPos == '.' )
            {
                STL_TRY_THROW( sSeenPoint == STL_FALSE, RAMP_ERR_LITERAL );
                sSeenPoint = STL_TRUE;
                continue;
            }
            STL_TRY_THROW( ( *sPos >= '0' ) && ( *sPos <= '9' ), RAMP_ERR_LITERAL );
            sSeenDigit = STL_TRUE;

            if( ( sSigCount == 0 ) && ( *sPos == '0' ) )
            {
                /* a leading zero: it only places the point */
                sLeadZeros += ( sSeenPoint == STL_TRUE ) ? 1 : 0;
                continue;
            }
            if( sSigCount < ZLV_NUMERIC_KEPT_DIGITS )
            {
                sDigits[sSigCount] = *sPos;
            }
            else if( ( *sPos != '0' ) && ( sFirstDropped < 0 ) )
            {
                sFirstDropped = sSigCount;
            }
            if( *sPos != '0' )
            {
                sLastNonzero = sSigCount;
            }
            sIntSig += ( sSeenPoint == STL_TRUE ) ? 0 : 1;
            sSigCount++;
        }
        STL_TRY_THROW( sSeenDigit == STL_TRUE, RAMP_ERR_LITERAL );

        if( sPos < sEnd )
        {
            sMark = sPos + 1;
            STL_TRY_THROW( sEnd - sMark <= 4, RAMP_ERR_WHOLE );
            STL_TRY( stlStrToInt64( sMark, sEnd - sMark, &sExpEnd, 10, &sExponent, aErrorStack )
                     == STL_SUCCESS );
            STL_TRY_THROW( sExpEnd == sEnd, RAMP_ERR_LITERAL );
        }

        if( sLastNonzero >= 0 )
        {
            /* the power of ten of the first significant digit */
            sFirstPower = ( ( sIntSig > 0 ) ? ( sIntSig - 1 ) : ( -sLeadZeros - 1 ) ) + sExponent;

            if( sFirstDropped >= 0 )
            {
                /* a digit beyond the kept ones: lost, unless val or the integer part needs it */
                STL_TRY_THROW( sFirstPower - sFirstDropped < STL_MIN( -(stlInt64)aScale, 0 ), RAMP_ERR_WHOLE );
                sTruncated = STL_TRUE;
            }

            sCount = (stlInt32)STL_MIN( sLastNonzero + 1, (stlInt64)ZLV_NUMERIC_KEPT_DIGITS );
            while( sDigits[sCount - 1] == '0' )
            {
                sCount--;
            }

            STL_TRY( zlvDigitsToMagnitude( sDigits, sCount, sFirstPower - ( sCount - 1 ), aScale,
                                           &sMagnitude, &sTruncated, aErrorStack ) == STL_SUCCESS );
        }
    }

    zlvWriteNumeric( aNumeric, aPrecision, aScale, sIsNegative, sMagnitude );

    if( sTruncated == STL_TRUE )
    {
        *aTruncated = STL_TRUE;
        zlvPushFractionTruncated( aErrorStack );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_WHOLE )
    {
        (void)zlvPushWholeTruncated( aErrorStack );
    }

    STL_CATCH( RAMP_ERR_LITERAL )
    {
        (void)zlvPushInvalidLiteral( aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlInt32 zlvGetNumericPrecisionuFromUInt64( stlUInt64 aValue )
{
    stlInt32 sBucket;

    for( sBucket = 2; sBucket < 20; sBucket += 2 )
    {
        if( aValue < gPreDefinedPow[sBucket] )
        {
            return sBucket;
        }
    }

    return 20;
}

stlInt32 zlvGetNumericPrecision( stlFloat64 aValue )
{
    stlInt32 sPower;

    if( !( aValue > 0.0 ) || ( aValue > 1.0e308 ) )
    {
        /* no logarithm: the smallest bucket */
        return 2;
    }

    sPower = (stlInt32)std::floor( std::log10( aValue ) );

    return 2 * ( sPower / 2 ) + 2;
}
