/*
 * dtfNumericRound.cpp: NUMERIC rounding to decimal places.
 *
 * One road for every value: the general decoder, the value's decimal
 * digits (dtdNumericToDecimalText), cut at the scale with the first digit
 * dropped rounding half away from zero, packed again (dtdPackNumericDigits).
 * It has no quicker road and no benchmark times it.
 */
#include <dtfNumericInternal.h>

/*
 * Rounding to aScale decimal places (left of the point when negative), on
 * the value's decimal digits.
 */
stlStatus dtfNumericRounding( dtlDataValue  * aValue,
                              stlInt32        aScale,
                              dtlDataValue  * aResult,
                              stlErrorStack * aErrorStack )
{
    dtfNumericOperand     sOperand;
    dtdNumericDecimalText sText;
    stlUInt8              sDigits[2 * DTL_NUMERIC_MAX_DIGIT_COUNT];
    stlUInt8              sImage[DTL_NUMERIC_MAX_SIZE];
    stlInt64              sImageLength;
    stlInt64              sPointPos;
    stlInt64              sKeep;
    stlInt32              sCount;
    stlInt32              i;

    STL_TRY( dtfDecodeOperand( aValue, &sOperand, aErrorStack ) == STL_SUCCESS );
    if( sOperand.mIsZero )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }

    dtdNumericToDecimalText( sOperand.mImage, sOperand.mLength, &sText );
    sPointPos = (stlInt64)sText.mExponent + 1;
    sKeep = (stlInt64)aScale + sPointPos;

    if( sKeep < 0 )
    {
        dtfSetZero( aResult );
        return STL_SUCCESS;
    }
    if( sKeep >= sText.mDigitCount )
    {
        if( aResult != aValue )
        {
            stlMemmove( aResult->mValue, sOperand.mImage, (stlSize)sOperand.mLength );
            aResult->mLength = sOperand.mLength;
        }
        return STL_SUCCESS;
    }

    for( i = 0; i < sKeep; i++ )
    {
        sDigits[i] = (stlUInt8)( sText.mDigits[i] - '0' );
    }
    sCount = (stlInt32)sKeep;
    if( sText.mDigits[sKeep] >= '5' )
    {
        for( i = sCount - 1; ( i >= 0 ) && ( sDigits[i] == 9 ); i-- )
        {
            sDigits[i] = 0;
        }
        if( i < 0 )
        {
            sDigits[0] = 1;
            sCount = 1;
            sPointPos++;
        }
        else
        {
            sDigits[i]++;
        }
    }

    STL_TRY( dtdPackNumericDigits( sText.mIsNegative, sDigits, sCount, sPointPos, sImage, &sImageLength,
                                   DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, aErrorStack ) == STL_SUCCESS );
    stlMemmove( aResult->mValue, sImage, (stlSize)sImageLength );
    aResult->mLength = sImageLength;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
