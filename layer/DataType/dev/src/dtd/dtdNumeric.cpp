/*
 * dtdNumeric.cpp: NUMBER values: image size and byte order (the image has
 * none), the operations NUMBER and FLOAT share once FLOAT's binary
 * precision is mapped to decimal digits, and NUMBER's one-call setters.
 */
#include <dtdNumeric.h>

/* Precision is checked before it indexes the digit-size table. */
stlStatus dtdNumericSizeOfPrecision( dtlDataType     aType,
                                     stlInt64        aPrecision,
                                     stlInt64        aMaxPrecision,
                                     stlInt64      * aDecimalPrecision,
                                     stlErrorStack * aErrorStack )
{
    // Both ends are allowed: 0 passes and so does aMaxPrecision itself. For FLOAT the value then
    // indexes dtlBinaryToDecimalPrecision, so the limit a caller passes must not exceed that
    // table's last index. For NUMBER the value comes back unchanged and dtdNumericGetLength
    // indexes dtlNumericDigitSize with it, so the same holds there.
    if( ( aPrecision < 0 ) || ( aPrecision > aMaxPrecision ) )
    {
        // The test uses aMaxPrecision but the message takes its limits from gDataTypeInfoDomain,
        // so a changed limit has to be changed in both. *aDecimalPrecision stays unset on this
        // path, and callers must not read it after a failure.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aType], aPrecision,
                      gDataTypeInfoDomain[aType].mMinInfo.mArgNum1,
                      gDataTypeInfoDomain[aType].mMaxInfo.mArgNum1 );
        return STL_FAILURE;
    }
    *aDecimalPrecision = ( aType == DTL_TYPE_FLOAT ) ? dtlBinaryToDecimalPrecision[aPrecision] : aPrecision;
    return STL_SUCCESS;
}

// The size follows from the precision alone: one leading byte plus the digit bytes that
// dtlNumericDigitSize lists for that many decimal digits. For the largest image that is 1 + 20 =
// 21 bytes. It is the room to reserve, not the length of a given value, which may be shorter: zero
// takes one byte.
DTD_DECLARE_GET_LENGTH( dtdNumericGetLength )
{
    stlInt64 sPrecision;

    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    // A failed STL_TRY leaves through STL_FINISH to the failure return. So sPrecision is read only
    // after the call has set it, and *aBufferSize keeps its old content on failure.
    STL_TRY( dtdNumericSizeOfPrecision( DTL_TYPE_NUMBER, aPrecision, DTL_NUMERIC_MAX_PRECISION,
                                        &sPrecision, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Succeeds without touching the value, even when aIsSameEndian is false, because a run of single
// bytes reads the same on either kind of machine.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdNumericReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian; (void)aErrorStack;
    return STL_SUCCESS;
}

/*
 * Operations of both types.  Setters convert into a local image and store
 * it only when it fits the room the caller gives; rounding away digits is
 * not reported, so the with-info flag stays false.
 */
stlStatus dtdNumericTypeGetLength( dtlDataType     aType,
                                   stlInt64        aPrecision,
                                   stlInt64      * aBufferSize,
                                   stlErrorStack * aErrorStack )
{
    stlInt64 sPrecision;

    // The scale has no part in the size, so DTL_NOT_APPLICABLE is passed for it.
    // dtdNumericDecimalPrecision also checks scales and has to keep accepting this marker, or the
    // length requests from integers and reals would fail here.
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, DTL_NOT_APPLICABLE, &sPrecision,
                                         aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// The string is only checked, never measured: at the same precision, "1" and a 30-digit string ask
// for the same number of bytes. A string that fails the check is rejected here, before the caller
// reserves room for it.
stlStatus dtdNumericTypeGetLengthFromString( dtlDataType     aType,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             const stlChar * aString,
                                             stlInt64        aStringLength,
                                             stlInt64      * aBufferSize,
                                             stlErrorStack * aErrorStack )
{
    stlInt64 sPrecision;

    // The mapping comes first because both the string check and the digit-size table work in
    // decimal digits. For FLOAT, aPrecision is still a binary precision at this point and would
    // give wrong limits if used directly.
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdValidateNumericFromString( aString, aStringLength, sPrecision, aErrorStack ) == STL_SUCCESS );
    *aBufferSize = 1 + dtlNumericDigitSize[sPrecision];
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* A work value holding the largest image. */
typedef struct dtdNumericWork
{
    // Points into mImage once dtdInitNumericWork has run. Copying the struct by assignment would
    // leave the copy's pointer on the original's image, so a work value is passed by address and
    // stays where it was declared.
    dtlDataValue    mValue;
    // Owns the image bytes. They live on the setter's stack, so the result has to be copied out
    // before the setter returns.
    dtlNumericValue mImage;
} dtdNumericWork;

// Has to run before a conversion is given the work value, since conversions write the image
// through mValue.mValue. The pointer is set after dtlInitDataValue, so that nothing the general
// initialisation does to the value can undo it.
static void dtdInitNumericWork( dtlDataType aType, dtdNumericWork * aWork )
{
    dtlInitDataValue( aType, DTL_NUMERIC_MAX_SIZE, &aWork->mValue );
    aWork->mValue.mValue = aWork->mImage.mData;
}

// Takes the bytes from mImage but the length from mValue.mLength, which the conversion has set. It
// must therefore run only after a conversion has succeeded.
static stlStatus dtdStoreNumericWork( const dtdNumericWork * aWork,
                                      stlInt64               aAvailableSize,
                                      dtlDataValue         * aValue,
                                      stlErrorStack        * aErrorStack )
{
    return dtdStoreNumericImage( aWork->mImage.mData, aWork->mValue.mLength, aAvailableSize, aValue, aErrorStack );
}

// Checks precision and scale, converts into the work value, then stores. Because the caller's room
// is compared with the finished image and not with the precision, a short result fits a small
// room: the string "0" becomes the single byte 0x80 and needs only 1 byte, whatever the precision.
// The caller's aValue is not handed to the conversion, so a string that fails to convert leaves it
// as it was.
stlStatus dtdNumericTypeSetValueFromString( dtlDataType     aType,
                                            const stlChar * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            stlInt64        aAvailableSize,
                                            dtlDataValue  * aValue,
                                            stlBool       * aSuccessWithInfo,
                                            stlErrorStack * aErrorStack )
{
    dtdNumericWork sWork;
    stlInt64       sPrecision;

    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( aType, &sWork );
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    // Receives the mapped sPrecision but the caller's own aScale, since only the precision differs
    // in meaning between NUMBER and FLOAT.
    STL_TRY( dtdToNumericFromString( aString, aStringLength, sPrecision, aScale, &sWork.mValue,
                                     aErrorStack ) == STL_SUCCESS );
    // The status of the store is the status of the setter, so an image too long for aAvailableSize
    // makes the whole call fail although the conversion worked.
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Follows the same steps as the narrow-string setter and differs only in the converter it picks.
// aStringLength is handed on as received, so it must be in the unit the chosen converter expects.
stlStatus dtdNumericTypeSetValueFromWCharString( dtlDataType          aType,
                                                 dtlUnicodeEncoding   aEncoding,
                                                 const void         * aString,
                                                 stlInt64             aStringLength,
                                                 stlInt64             aPrecision,
                                                 stlInt64             aScale,
                                                 stlInt64             aAvailableSize,
                                                 dtlDataValue       * aValue,
                                                 stlBool            * aSuccessWithInfo,
                                                 stlErrorStack      * aErrorStack )
{
    dtdNumericWork sWork;
    stlInt64       sPrecision;

    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( aType, &sWork );
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    // Anything other than DTL_UNICODE_UTF16 is read as UTF-32. A new encoding needs its own branch
    // here, or its text would be taken for 4-byte units.
    if( aEncoding == DTL_UNICODE_UTF16 )
    {
        STL_TRY( dtdToNumericFromUtf16WCharString( aString, aStringLength, sPrecision, aScale, &sWork.mValue,
                                                   aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtdToNumericFromUtf32WCharString( aString, aStringLength, sPrecision, aScale, &sWork.mValue,
                                                   aErrorStack ) == STL_SUCCESS );
    }
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Takes the full signed 64-bit range. Unsigned values above 9223372036854775807 do not fit
// aInteger and have their own setter, dtlNumericSetValueFromUInt64Integer.
stlStatus dtdNumericTypeSetValueFromInteger( dtlDataType     aType,
                                             stlInt64        aInteger,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack )
{
    dtdNumericWork sWork;
    stlInt64       sPrecision;

    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( aType, &sWork );
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdToNumericFromInt64( aInteger, sPrecision, aScale, &sWork.mValue, aErrorStack ) == STL_SUCCESS );
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Serves both dtdNumericSetValueFromReal and dtdNumericSetValueFromFloat64, so a change here
// alters both.
stlStatus dtdNumericTypeSetValueFromFloat64( dtlDataType     aType,
                                             stlFloat64      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack )
{
    dtdNumericWork sWork;
    stlInt64       sPrecision;

    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( aType, &sWork );
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdToNumericFromFloat64( aReal, sPrecision, aScale, &sWork.mValue, aErrorStack ) == STL_SUCCESS );
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// Kept apart from the 64-bit setter so that the converter sees the 32-bit value itself. Widened
// first, 0.1 would arrive as about 0.10000000149, and the extra digits could end up in the image.
stlStatus dtdNumericTypeSetValueFromFloat32( dtlDataType     aType,
                                             stlFloat32      aReal,
                                             stlInt64        aPrecision,
                                             stlInt64        aScale,
                                             stlInt64        aAvailableSize,
                                             dtlDataValue  * aValue,
                                             stlBool       * aSuccessWithInfo,
                                             stlErrorStack * aErrorStack )
{
    dtdNumericWork sWork;
    stlInt64       sPrecision;

    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( aType, &sWork );
    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdToNumericFromFloat32( aReal, sPrecision, aScale, &sWork.mValue, aErrorStack ) == STL_SUCCESS );
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * NUMBER's operations
 */
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdNumericGetLengthFromString )
{
    (void)aStringUnit; (void)aVectorFunc; (void)aVectorArg;
    // Fixes the type to NUMBER, and with it the meaning of aPrecision as decimal digits.
    return dtdNumericTypeGetLengthFromString( DTL_TYPE_NUMBER, aPrecision, aScale, aString, aStringLength,
                                              aBufferSize, aErrorStack );
}

// The integer is ignored because the size depends on the precision alone: 7 and 7000000 get the
// same answer. The scale is not looked at either; an unusable one shows up only when the value is
// set.
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdNumericGetLengthFromInteger )
{
    (void)aScale; (void)aInteger;
    return dtdNumericTypeGetLength( DTL_TYPE_NUMBER, aPrecision, aBufferSize, aErrorStack );
}

// Works like the integer variant: the real is not examined, so the answer does not tell whether
// the value will fit the precision.
DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdNumericGetLengthFromReal )
{
    (void)aScale; (void)aReal;
    return dtdNumericTypeGetLength( DTL_TYPE_NUMBER, aPrecision, aBufferSize, aErrorStack );
}

// Drops the string unit, the interval indicator and both function vectors with their arguments, as
// the conversion uses none of them. Passing different values for these cannot change the result.
DTL_DECLARE_SET_FROM_STRING( dtdNumericSetValueFromString )
{
    (void)aStringUnit; (void)aIntervalIndicator;
    (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    return dtdNumericTypeSetValueFromString( DTL_TYPE_NUMBER, aString, aStringLength, aPrecision, aScale,
                                             aAvailableSize, aValue, aSuccessWithInfo, aErrorStack );
}

// Binds the encoding in the function itself, so the signature needs no encoding argument and the
// function can be called through a table with one entry per encoding.
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdNumericSetValueFromUtf16WCharString )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromWCharString( DTL_TYPE_NUMBER, DTL_UNICODE_UTF16, aString, aStringLength,
                                                  aPrecision, aScale, aAvailableSize, aValue,
                                                  aSuccessWithInfo, aErrorStack );
}

// The UTF-32 counterpart; apart from the encoding constant it must stay the same as the UTF-16
// one.
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdNumericSetValueFromUtf32WCharString )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromWCharString( DTL_TYPE_NUMBER, DTL_UNICODE_UTF32, aString, aStringLength,
                                                  aPrecision, aScale, aAvailableSize, aValue,
                                                  aSuccessWithInfo, aErrorStack );
}

DTL_DECLARE_SET_FROM_INTEGER( dtdNumericSetValueFromInteger )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromInteger( DTL_TYPE_NUMBER, aInteger, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

// Gives the same result as dtdNumericSetValueFromFloat64 for the same arguments, since both hand
// aReal to the 64-bit setter.
DTL_DECLARE_SET_FROM_REAL( dtdNumericSetValueFromReal )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat64( DTL_TYPE_NUMBER, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtdNumericSetValueFromFloat64 )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat64( DTL_TYPE_NUMBER, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

DTD_DECLARE_SET_FROM_FLOAT32( dtdNumericSetValueFromFloat32 )
{
    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    return dtdNumericTypeSetValueFromFloat32( DTL_TYPE_NUMBER, aReal, aPrecision, aScale, aAvailableSize,
                                              aValue, aSuccessWithInfo, aErrorStack );
}

// Renders straight into the caller's buffer, so nothing is cut here. Where a shortened text is
// acceptable, dtdNumericToStringForAvailableSize is the one to use.
DTD_DECLARE_TO_STRING( dtdNumericToString )
{
    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    return dtdToStringFromNumeric( aValue, aAvailableSize, (stlChar *)aBuffer, aLength, aErrorStack );
}

/* Below 46 characters: render into 46 and cut, so a short room truncates instead of failing. */
DTD_DECLARE_TO_STRING( dtdNumericToStringForAvailableSize )
{
    stlChar  sText[DTL_NUMERIC_STRING_MAX_SIZE];
    stlInt64 sLength;

    (void)aPrecision; (void)aScale; (void)aVectorFunc; (void)aVectorArg;
    // A room of exactly 46 takes the direct path and 45 the detour through sText. From 46 up the
    // longest rendering fits, so there is nothing to cut and the extra copy is saved.
    if( aAvailableSize >= DTL_NUMERIC_STRING_MAX_SIZE )
    {
        return dtdToStringFromNumeric( aValue, aAvailableSize, (stlChar *)aBuffer, aLength, aErrorStack );
    }
    // The limit passed is the size of sText, not aAvailableSize. With a room of 10, the full text
    // is built first and dtdCopyCut then takes what fits, so *aLength comes from the copy and not
    // from sLength.
    STL_TRY( dtdToStringFromNumeric( aValue, DTL_NUMERIC_STRING_MAX_SIZE, sText, &sLength,
                                     aErrorStack ) == STL_SUCCESS );
    *aLength = dtdCopyCut( sText, sLength, aAvailableSize, aBuffer );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * One-call setters
 */
DTL_DECLARE_SET_FROM_STRING( dtlNumericSetValueFromString )
{
    // Both functions are declared with the same macro, so the arguments pass in the same order.
    // Keep that order when editing: several neighbours, such as aPrecision and aScale, share a
    // type, and the compiler would not notice a swap.
    return dtdNumericSetValueFromString( aString, aStringLength, aPrecision, aScale, aStringUnit,
                                         aIntervalIndicator, aAvailableSize, aValue, aSuccessWithInfo,
                                         aSourceVectorFunc, aSourceVectorArg, aDestVectorFunc, aDestVectorArg,
                                         aErrorStack );
}

DTL_DECLARE_SET_FROM_INTEGER( dtlNumericSetValueFromInteger )
{
    return dtdNumericSetValueFromInteger( aInteger, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                          aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                          aErrorStack );
}

DTL_DECLARE_SET_FROM_REAL( dtlNumericSetValueFromReal )
{
    return dtdNumericSetValueFromReal( aReal, aPrecision, aScale, aStringUnit, aIntervalIndicator,
                                       aAvailableSize, aValue, aSuccessWithInfo, aVectorFunc, aVectorArg,
                                       aErrorStack );
}

DTL_DECLARE_SET_FROM_WCHAR_STRING( dtlNumericSetValueFromWCharString )
{
    // The encoding takes part in the table index below, so it is checked first; DTL_UNICODE_MAX
    // itself is already out of range. The lower test also covers a negative number cast to the
    // enumeration.
    if( ( aEncoding < 0 ) || ( aEncoding >= DTL_UNICODE_MAX ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtlNumericSetValueFromWCharString()" );
        return STL_FAILURE;
    }
    // The table supplies the function for NUMBER and this encoding, and it is called without a
    // null test, so each accepted encoding needs a filled slot. Any status other than STL_SUCCESS
    // is turned into STL_FAILURE, which leaves callers two outcomes to handle.
    return ( dtdSetValueFromWCharStringFuncList[DTD_WCHAR_SLOT( DTL_TYPE_NUMBER, aEncoding )](
                 aString, aStringLength, aPrecision, aScale, aStringUnit, aIntervalIndicator, aAvailableSize,
                 aValue, aSuccessWithInfo, aVectorFunc, aVectorArg, aErrorStack ) == STL_SUCCESS ) ?
        STL_SUCCESS : STL_FAILURE;
}

// Needs its own converter because the upper half of the unsigned range does not fit a signed
// 64-bit integer: 18446744073709551615 passed through stlInt64 would arrive as -1. The steps
// around the conversion are those of the other setters, so a failed conversion leaves aValue
// untouched.
DTL_DECLARE_SET_FROM_UINT64( dtlNumericSetValueFromUInt64Integer )
{
    dtdNumericWork sWork;

    (void)aStringUnit; (void)aIntervalIndicator; (void)aVectorFunc; (void)aVectorArg;
    *aSuccessWithInfo = STL_FALSE;
    dtdInitNumericWork( DTL_TYPE_NUMBER, &sWork );
    STL_TRY( dtdToNumericFromUInt64( aInteger, aPrecision, aScale, &sWork.mValue, aErrorStack ) == STL_SUCCESS );
    return dtdStoreNumericWork( &sWork, aAvailableSize, aValue, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}
