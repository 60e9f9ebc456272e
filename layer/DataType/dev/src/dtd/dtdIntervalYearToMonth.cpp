/*
 * dtdIntervalYearToMonth.cpp: INTERVAL YEAR TO MONTH values: image size, byte order, the literal text
 * (narrow and wide), integers and the canonical text form.
 */
#include <dtdDateTime.h>

// Handles an interval held as a fixed-size image: a month count followed by an indicator. The
// narrow, UTF-16 and UTF-32 text setters share one parser path, while the integer setter fills a
// year or a month field itself. Both paths then go through dtdFoldIntervalYearToMonth, which
// checks the leading precision and yields the image that is stored. Output runs the other way: one
// renderer expands the month count and picks a formatter by code unit size. The length functions
// report the image size without looking at the input, so bad input is first refused by the
// setters.
DTD_DECLARE_GET_LENGTH( dtdIntervalYearToMonthGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;
}

/* Each field reversed on its own: the months, then the indicator. */
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdIntervalYearToMonthReverseByteOrder )
{
    // The two fields are reached by byte offset, so aValue must hold the full eight bytes; no
    // length is passed in to check that.
    stlUInt8 * sBytes = (stlUInt8 *)aValue;

    (void)aErrorStack;
    if( !aIsSameEndian )
    {
        // Source and destination are the same address, so each field is turned round in place.
        // Reversing the eight bytes in one go would also swap the months with the indicator.
        dtdReverseByteOrder( sBytes + 0, 4, sBytes + 0 );
        dtdReverseByteOrder( sBytes + 4, 4, sBytes + 4 );
    }
    return STL_SUCCESS;
}

namespace
{

// Returns STL_FAILURE itself, so a caller can push the error and leave in a single return
// statement.
stlStatus dtdPushYearMonthError( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* Parse, check the fields, fold, check the leading field, store. */
stlStatus dtdIntervalYearToMonthSetFromText( dtlUnicodeEncoding     aEncoding,
                                             const void           * aString,
                                             stlInt64               aStringLength,
                                             stlInt64               aPrecision,
                                             dtlIntervalIndicator   aIndicator,
                                             stlInt64               aAvailableSize,
                                             dtlDataValue         * aValue,
                                             stlBool              * aSuccessWithInfo,
                                             stlErrorStack        * aErrorStack )
{
    // Zeroed because the parser is given just mYear and mMonth to fill, while the whole structure
    // goes on to the truncation check and the fold.
    dtlExpTime                 sDtlExpTime = {};
    // The image is built in this local and copied out at the end, so a failure in any step leaves
    // aValue as it was.
    dtlIntervalYearToMonthType sInterval;

    *aSuccessWithInfo = STL_FALSE;

    // The image is written whole or not at all, so a destination that cannot hold it is refused
    // before the text is parsed.
    if( aAvailableSize < DTL_INTERVAL_YEAR_TO_MONTH_SIZE )
    {
        return dtdPushYearMonthError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }
    STL_TRY( dtdParseIntervalYearToMonth( aEncoding, aString, aStringLength, aIndicator, &sDtlExpTime.mYear,
                                          &sDtlExpTime.mMonth, aErrorStack ) == STL_SUCCESS );
    // The fields are checked as parsed, before the fold merges them into one month count. After
    // the fold an oversized field could no longer be told apart from a valid combination.
    STL_TRY( dtdIntervalValueTruncatedCheck( &sDtlExpTime, aIndicator, 0, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdFoldIntervalYearToMonth( &sDtlExpTime, aIndicator, aPrecision, &sInterval,
                                         aErrorStack ) == STL_SUCCESS );

    // Bytes and length are set together, and just here, once the parse and both checks have
    // passed.
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    aValue->mLength = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The text into aBuffer of aAvailableSize bytes (code units of aUnitSize):
 * a buffer below the text's length fails instead of being overrun.
 */
stlStatus dtdIntervalYearToMonthRender( dtlDataValue  * aValue,
                                        stlInt64        aPrecision,
                                        stlInt32        aUnitSize,
                                        stlInt64        aAvailableSize,
                                        void          * aBuffer,
                                        stlInt64      * aLength,
                                        stlErrorStack * aErrorStack )
{
    dtlIntervalYearToMonthType sInterval;
    dtlExpTime                 sDtlExpTime = {};
    // Width reserved for the leading field: the maximum when no precision applies, otherwise the
    // precision itself, with a negative one counted as 0.
    stlInt64                   sLeading = ( aPrecision == DTL_NOT_APPLICABLE ) ? DTL_INTERVAL_MAX_LEADING_PRECISION :
                                          STL_MAX( aPrecision, 0 );

    // Must come before the copy below, which reads a full image from mValue whatever length the
    // value carries.
    STL_TRY( dtdCheckImageLength( aValue, DTL_INTERVAL_YEAR_TO_MONTH_SIZE, aErrorStack ) == STL_SUCCESS );
    // The size needed follows from the precision, not from the digits of this value: precision 2
    // in UTF-16 needs (2 + 4) * 2 = 12 bytes. A short value is therefore refused too when the
    // buffer lacks the full width. The formatters below are not told the buffer size, so this test
    // is what keeps them inside it.
    if( ( sLeading + 4 ) * aUnitSize > aAvailableSize )
    {
        return dtdPushYearMonthError( DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER, aErrorStack );
    }

    DTD_COPY_BYTES( &sInterval, aValue->mValue, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    // Just the month count is passed on, so the stored indicator has no influence on the text. A
    // count of 14 stands for 1 year and 2 months.
    dtdIntervalYearToMonth2DtlExpTime( sInterval.mMonth, &sDtlExpTime );

    switch( aUnitSize )
    {
        case 1:
            return dtlIntervalYearToMonthToFormatString( &sDtlExpTime, aPrecision, (stlChar *)aBuffer, aLength,
                                                         aErrorStack );
        case 2:
            return dtlIntervalYearToMonthToFormatUtf16String( &sDtlExpTime, aPrecision, aBuffer, aLength,
                                                              aErrorStack );
        // Callers pass 1, 2 or 4; any unit size other than 1 or 2 ends up here and is written as
        // UTF-32.
        default:
            return dtlIntervalYearToMonthToFormatUtf32String( &sDtlExpTime, aPrecision, aBuffer, aLength,
                                                              aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

// The text is not parsed, so malformed text still gets a length here and fails later in the
// setter.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdIntervalYearToMonthGetLengthFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aStringLength;
    (void)aVectorFunc; (void)aVectorArg; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;
}

// The integer's range is not tested here; dtdIntervalYearToMonthSetValueFromInteger does that.
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdIntervalYearToMonthGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aInteger; (void)aErrorStack;
    *aBufferSize = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;
}

// DTL_UNICODE_NONE tells the shared setter that the text is narrow. No character set is looked up,
// so the vectors are not needed.
DTL_DECLARE_SET_FROM_STRING( dtdIntervalYearToMonthSetValueFromString )
{
    (void)aScale; (void)aStringUnit; (void)aSourceVectorFunc; (void)aSourceVectorArg;
    (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdIntervalYearToMonthSetFromText( DTL_UNICODE_NONE, aString, aStringLength, aPrecision,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdIntervalYearToMonthSetValueFromUtf16WCharString )
{
    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalYearToMonthSetFromText( DTL_UNICODE_UTF16, aString, aStringLength, aPrecision,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdIntervalYearToMonthSetValueFromUtf32WCharString )
{
    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalYearToMonthSetFromText( DTL_UNICODE_UTF32, aString, aStringLength, aPrecision,
                                              aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                              aErrorStack );
}

// The integer becomes a single field chosen by the indicator: 14 goes into mYear for YEAR and into
// mMonth for MONTH. The fold then applies the precision and builds the image.
DTL_DECLARE_SET_FROM_INTEGER( dtdIntervalYearToMonthSetValueFromInteger )
{
    dtlExpTime                 sDtlExpTime = {};
    dtlIntervalYearToMonthType sInterval;

    (void)aScale; (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;

    // This bound also makes the casts to stlInt32 below lossless, so it has to stay ahead of them.
    // A refusal here returns before aSuccessWithInfo is written.
    if( ( aInteger > 999999 ) || ( aInteger < -999999 ) )
    {
        return dtdPushYearMonthError( DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED, aErrorStack );
    }
    *aSuccessWithInfo = STL_FALSE;

    switch( aIntervalIndicator )
    {
        case DTL_INTERVAL_INDICATOR_YEAR:
            sDtlExpTime.mYear = (stlInt32)aInteger;
            break;
        case DTL_INTERVAL_INDICATOR_MONTH:
            sDtlExpTime.mMonth = (stlInt32)aInteger;
            break;
        // One integer cannot fill two fields, so YEAR TO MONTH is refused along with the
        // indicators that have no year or month.
        default:
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_INDICATOR_OUT_OF_RANGE, NULL, aErrorStack,
                          "INTERVAL", aIntervalIndicator, DTL_INTERVAL_INDICATOR_YEAR,
                          DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND );
            return STL_FAILURE;
    }
    if( aAvailableSize < DTL_INTERVAL_YEAR_TO_MONTH_SIZE )
    {
        return dtdPushYearMonthError( DTL_ERRCODE_STRING_LENGTH_GREATER, aErrorStack );
    }

    STL_TRY( dtdFoldIntervalYearToMonth( &sDtlExpTime, aIntervalIndicator, aPrecision, &sInterval,
                                         aErrorStack ) == STL_SUCCESS );
    DTD_COPY_BYTES( aValue->mValue, &sInterval, DTL_INTERVAL_YEAR_TO_MONTH_SIZE );
    aValue->mLength = DTL_INTERVAL_YEAR_TO_MONTH_SIZE;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

DTD_DECLARE_TO_STRING( dtdIntervalYearToMonthToString )
{
    (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalYearToMonthRender( aValue, aPrecision, 1, aAvailableSize, aBuffer, aLength, aErrorStack );
}

// The plain text is already the canonical form, so the formatted variant simply forwards.
DTD_DECLARE_TO_STRING( dtdIntervalYearToMonthToFormatString )
{
    return dtdIntervalYearToMonthToString( aValue, aPrecision, aScale, aAvailableSize, aBuffer, aLength,
                                           aVectorFunc, aVectorArg, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdIntervalYearToMonthToUtf16WCharString )
{
    (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalYearToMonthRender( aValue, aPrecision, 2, aAvailableSize, aBuffer, aLength, aErrorStack );
}

DTD_DECLARE_TO_STRING( dtdIntervalYearToMonthToUtf32WCharString )
{
    (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdIntervalYearToMonthRender( aValue, aPrecision, 4, aAvailableSize, aBuffer, aLength, aErrorStack );
}

/* Rendered whole into scratch when the buffer is short, then cut. */
DTD_DECLARE_TO_STRING( dtdIntervalYearToMonthToStringForAvailableSize )
{
    // Must have room for the full width the renderer asks for, the leading digits plus 4;
    // otherwise the short-buffer path would fail instead of cutting.
    stlChar  sScratch[DTD_INTERVAL_TEXT_SCRATCH_SIZE];
    stlInt64 sLength;

    // With room for the widest text at this precision, the renderer writes straight into aBuffer
    // and nothing can be cut.
    if( aAvailableSize >= dtdIntervalYearToMonthDisplaySize( aPrecision ) )
    {
        return dtdIntervalYearToMonthToString( aValue, aPrecision, aScale, aAvailableSize, aBuffer, aLength,
                                               aVectorFunc, aVectorArg, aErrorStack );
    }
    // The renderer refuses short buffers, so it is given the scratch size rather than
    // aAvailableSize. The caller's size matters just to the cut that follows.
    STL_TRY( dtdIntervalYearToMonthToString( aValue, aPrecision, aScale, sizeof( sScratch ), sScratch, &sLength,
                                             aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sScratch, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
