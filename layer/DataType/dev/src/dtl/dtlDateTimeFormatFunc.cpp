/*
 * dtlDateTimeFormatFunc.cpp: the format-argument built-ins of TO_CHAR,
 * TO_NUMBER and the TO_DATE family, their signature lists and their
 * argument resolution.
 */
#include <dtfNumeric.h>
#include <dtfDateTime.h>

/*
 * Signature lists: the format text is a character value, the compiled
 * format a BINARY VARYING one.
 */
const stlChar dtlFuncToCharFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT] = { 1, 0, 0, 0, 0 };

// The matchers walk the rows until mFunc is NULL, so the last row has to stay. The VARCHAR row
// does not accept group 5, so a LONG VARCHAR model falls through to the second row. For TO_CHAR
// the mFunc here serves as the row's non-null mark: dtlGetFuncPtrToCharFormat takes the compiler
// from gDtlToCharFormatFunc by type id.
const dtlFuncListEntry dtlFuncToCharFormatList[3] =
{
    { dtlDateToCharFormat, { DTL_TYPE_VARCHAR, 0, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { dtlDateToCharFormat, { DTL_TYPE_LONGVARCHAR, 0, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { NULL, { DTL_TYPE_MAX, 0, 0, 0, 0 }, DTL_TYPE_MAX }
};

// A 1 marks an argument whose type takes part in choosing the row; here that is the format text at
// index 0.
const stlChar dtlFuncToNumberFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT] = { 1, 0, 0, 0, 0 };

// The row index becomes mFuncId, and dtlGetFuncPtrToNumberFormat uses it to index this list, so
// the order of the rows matters to both.
const dtlFuncListEntry dtlFuncToNumberFormatList[3] =
{
    { dtlToNumberFormat, { DTL_TYPE_VARCHAR, 0, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { dtlToNumberFormat, { DTL_TYPE_LONGVARCHAR, 0, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { NULL, { DTL_TYPE_MAX, 0, 0, 0, 0 }, DTL_TYPE_MAX }
};

// The type id at index 0 is left out of the matching and the model at index 1 decides the row. The
// first argument is still converted to the row's NUMBER.
const stlChar dtlFuncToDateTimeFormatInfo[DTL_FUNC_MAX_ARGUMENT_COUNT] = { 0, 1, 0, 0, 0 };

// Both rows name the same built-in and the same result type, so an undetermined model resolves to
// row 0 without being ambiguous.
const dtlFuncListEntry dtlFuncToDateTimeFormatList[3] =
{
    { dtlToDateTimeFormat, { DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { dtlToDateTimeFormat, { DTL_TYPE_NUMBER, DTL_TYPE_LONGVARCHAR, 0, 0, 0 }, DTL_TYPE_VARBINARY },
    { NULL, { DTL_TYPE_MAX, 0, 0, 0, 0 }, DTL_TYPE_MAX }
};

namespace
{

// Pushes the error and returns STL_FAILURE, so a caller can return the call itself.
stlStatus dtlPushNoRoom( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER, NULL, aErrorStack );
    return STL_FAILURE;
}

/* The session's compiled format of a datetime type, or null for another type. */
dtlDateTimeFormatInfo * dtlSessionFormat( dtlDataType aDataType, dtlFuncVector * aVectorFunc, void * aVectorArg )
{
    // The vector function supplies the compiled format behind aVectorArg; callers copy it into the
    // result with dtlCopyFormat and do not keep the pointer.
    switch( aDataType )
    {
        case DTL_TYPE_DATE:
            return aVectorFunc->mGetDateFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIME:
            return aVectorFunc->mGetTimeFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
            return aVectorFunc->mGetTimeWithTimeZoneFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIMESTAMP:
            return aVectorFunc->mGetTimestampFormatInfoFunc( aVectorArg );
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
            return aVectorFunc->mGetTimestampWithTimeZoneFormatInfoFunc( aVectorArg );
        default:
            return NULL;
    }
}

/* Copies a compiled format into the result; a result buffer too small for it is refused. */
stlStatus dtlCopyFormat( const dtlDateTimeFormatInfo * aFormatInfo, dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    // A null format is refused with the same error as a short buffer. A format exactly as long as
    // the buffer still fits.
    if( ( aFormatInfo == NULL ) || ( aFormatInfo->mUsedSize > aResult->mBufferSize ) )
    {
        return dtlPushNoRoom( aErrorStack );
    }
    // mUsedSize counts the bytes the compiled format really takes, so unused room behind it in the
    // source is not copied.
    stlMemmove( aResult->mValue, aFormatInfo, (stlSize)aFormatInfo->mUsedSize );
    aResult->mLength = aFormatInfo->mUsedSize;
    return STL_SUCCESS;
}

/*
 * Compiles into an aligned buffer of the result's size and copies the
 * compiled bytes: the result buffer need not be aligned, and a compiled
 * format holds only offsets, so the copy stands on its own.
 */
stlStatus dtlCompileFormat( dtlDataType     aDataType,
                            stlBool         aForParsing,
                            dtlDataValue  * aFormatText,
                            dtlDataValue  * aResult,
                            stlErrorStack * aErrorStack )
{
    // The bytes are read back through a dtlDateTimeFormatInfo pointer below, which is why the
    // buffer is aligned.
    alignas( 8 ) stlChar sBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
    // The smaller of the two sizes keeps the compiler inside sBuffer and, at the same time, inside
    // what the result can take.
    stlInt32 sSize = STL_MIN( aResult->mBufferSize, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE );

    // A model for parsing and a model for output go to different compilers; both get the same
    // text, length, buffer and size. When either fails, the copy is skipped and the result keeps
    // its old bytes.
    if( aForParsing == STL_TRUE )
    {
        STL_TRY( dtlGetDateTimeFormatInfoForToDateTime( aDataType, (const stlChar *)aFormatText->mValue,
                                                        aFormatText->mLength, STL_FALSE, sBuffer, sSize, NULL, NULL,
                                                        aErrorStack ) == STL_SUCCESS );
    }
    else
    {
        STL_TRY( dtlGetDateTimeFormatInfoForToChar( aDataType, (const stlChar *)aFormatText->mValue,
                                                    aFormatText->mLength, sBuffer, sSize, NULL, NULL,
                                                    aErrorStack ) == STL_SUCCESS );
    }
    // Checks mUsedSize against the result once more before copying, and sets the result's length.
    return dtlCopyFormat( (dtlDateTimeFormatInfo *)sBuffer, aResult, aErrorStack );

    STL_FINISH;

    return STL_FAILURE;
}

/* TO_CHAR of a datetime type: the argument's model, or the session's format without one. */
stlStatus dtlDateTimeToCharFormat( dtlDataType      aDataType,
                                   stlInt32         aArgumentCount,
                                   dtlDataValue  ** aArguments,
                                   dtlDataValue   * aResult,
                                   dtlFuncVector  * aVectorFunc,
                                   void           * aVectorArg,
                                   stlErrorStack  * aErrorStack )
{
    // Without a model aArguments is not read, so the count has to be tested first.
    if( aArgumentCount != 0 )
    {
        return dtlCompileFormat( aDataType, STL_FALSE, aArguments[0], aResult, aErrorStack );
    }
    return dtlCopyFormat( dtlSessionFormat( aDataType, aVectorFunc, aVectorArg ), aResult, aErrorStack );
}

/* A NUMBER value holding a type id as its one base-100 digit; anything else is no type. */
dtlDataType dtlTypeIdOfNumber( const dtlDataValue * aNumber )
{
    // Unsigned bytes are needed here: read as signed characters, a digit byte above 127 would turn
    // negative and fail the test for at least 1.
    const stlUInt8 * sBytes = (const stlUInt8 *)aNumber->mValue;

    // The length has to be exactly two bytes, and the buffer has to hold them, before the second
    // one is read.
    if( ( aNumber->mLength != 2 ) || ( aNumber->mBufferSize < 2 ) )
    {
        return DTL_TYPE_MAX;
    }
    // The digit is stored one higher than its value: a second byte of 18 gives type id 17, which
    // is DATE. A byte of 0 would give -1 and is answered with DTL_TYPE_MAX instead. The result may
    // lie above DTL_TYPE_MAX; dtlSessionFormat then answers null for it.
    return ( sBytes[1] >= 1 ) ? (dtlDataType)( sBytes[1] - 1 ) : DTL_TYPE_MAX;
}

/* The empty number format: no model, every count, flag and position zero, upper case. */
stlStatus dtlEmptyNumberFormat( dtlDataValue * aResult, stlErrorStack * aErrorStack )
{
    // Filled in a local structure and copied as bytes, so nothing is written to the result until
    // its size has been checked.
    dtfNumberFormatInfo sEmpty = {};

    if( aResult->mBufferSize < (stlInt32)sizeof( sEmpty ) )
    {
        return dtlPushNoRoom( aErrorStack );
    }
    sEmpty.mIsUpper = STL_TRUE;
    stlMemmove( aResult->mValue, &sEmpty, sizeof( sEmpty ) );
    aResult->mLength = sizeof( sEmpty );
    return STL_SUCCESS;
}

// Shared by the REAL, DOUBLE and NUMBER built-ins, which differ just in the type they pass. The
// compiler receives the result's size along with its buffer, and the vector function for what it
// needs from the session.
stlStatus dtlNumberToCharFormat( dtlDataType      aDataType,
                                 stlInt32         aArgumentCount,
                                 dtlDataValue  ** aArguments,
                                 dtlDataValue   * aResult,
                                 dtlFuncVector  * aVectorFunc,
                                 void           * aVectorArg,
                                 stlErrorStack  * aErrorStack )
{
    // Unlike the datetime types, a number without a model does not ask the session for a format;
    // it gets the empty one.
    if( aArgumentCount == 0 )
    {
        return dtlEmptyNumberFormat( aResult, aErrorStack );
    }
    STL_TRY( dtfGetNumberFormatInfoForToChar( aDataType, (const stlChar *)aArguments[0]->mValue,
                                              aArguments[0]->mLength, (dtfNumberFormatInfo *)aResult->mValue,
                                              aResult->mBufferSize, aVectorFunc, aVectorArg,
                                              aErrorStack ) == STL_SUCCESS );
    // A number format has the fixed size of its structure, however short the model is, whereas a
    // datetime format reports its mUsedSize.
    aResult->mLength = sizeof( dtfNumberFormatInfo );
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

} // namespace

// The body relies on the parameter names that DTL_DECLARE_BUILT_IN gives the function, such as
// aArgumentCount and aResult. The data type is bound here because the arguments hold at most the
// model and say nothing about the value's type.
#define DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( aName, aType )                                         \
    DTL_DECLARE_BUILT_IN( aName )                                                                  \
    {                                                                                              \
        (void)aArgumentAttrs;                                                                      \
        return dtlDateTimeToCharFormat( aType, aArgumentCount, aArguments, aResult, aVectorFunc,  \
                                        aVectorArg, aErrorStack );                                 \
    }

// These five are reached through gDtlToCharFormatFunc, which picks one by the type id of the value
// to print.
DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( dtlDateToCharFormat, DTL_TYPE_DATE )
DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( dtlTimeToCharFormat, DTL_TYPE_TIME )
DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( dtlTimeWithTimeZoneToCharFormat, DTL_TYPE_TIME_WITH_TIME_ZONE )
DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( dtlTimestampToCharFormat, DTL_TYPE_TIMESTAMP )
DTL_DEFINE_DATETIME_TO_CHAR_FORMAT( dtlTimestampWithTimeZoneToCharFormat, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE )

/* The first argument names the target type; a second one is the model to compile for parsing. */
DTL_DECLARE_BUILT_IN( dtlToDateTimeFormat )
{
    dtlDataType             sType;
    dtlDateTimeFormatInfo * sSession;

    (void)aArgumentAttrs;

    // The type id in aArguments[0] is read next, so a call without arguments has to end here.
    if( aArgumentCount < 1 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ARGUMENT_COUNT, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // An unusable number is not refused at this point but becomes DTL_TYPE_MAX: with a model it
    // goes on to the compiler, without one it finds no session format.
    sType = dtlTypeIdOfNumber( aArguments[0] );
    // With a model the session is not consulted, and the type id decides what the model is
    // compiled for.
    if( aArgumentCount != 1 )
    {
        return dtlCompileFormat( sType, STL_TRUE, aArguments[1], aResult, aErrorStack );
    }

    /* no model: the session's format of a datetime type; other types have none */
    sSession = dtlSessionFormat( sType, aVectorFunc, aVectorArg );
    // Tested before dtlCopyFormat, which would report a null format as a lack of room and not as
    // an unrecognized format.
    if( sSession == NULL )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return dtlCopyFormat( sSession, aResult, aErrorStack );
}

// Binds the REAL type for dtlNumberToCharFormat; the value itself is not an argument of this
// built-in.
DTL_DECLARE_BUILT_IN( dtlRealToCharFormat )
{
    (void)aArgumentAttrs;
    return dtlNumberToCharFormat( DTL_TYPE_NATIVE_REAL, aArgumentCount, aArguments, aResult, aVectorFunc,
                                  aVectorArg, aErrorStack );
}

// The same for DOUBLE, kept apart from REAL so that the compiler is told which of the two will be
// printed.
DTL_DECLARE_BUILT_IN( dtlDoubleToCharFormat )
{
    (void)aArgumentAttrs;
    return dtlNumberToCharFormat( DTL_TYPE_NATIVE_DOUBLE, aArgumentCount, aArguments, aResult, aVectorFunc,
                                  aVectorArg, aErrorStack );
}

/* FLOAT values use the NUMBER compiler too. */
DTL_DECLARE_BUILT_IN( dtlNumericToCharFormat )
{
    (void)aArgumentAttrs;
    // gDtlToCharFormatFunc lists this built-in for both FLOAT and NUMBER, so the two share one
    // compiled form.
    return dtlNumberToCharFormat( DTL_TYPE_NUMBER, aArgumentCount, aArguments, aResult, aVectorFunc, aVectorArg,
                                  aErrorStack );
}

// Needs at least one argument, since the count is not looked at. The type passed on is that of the
// format text, VARCHAR or LONG VARCHAR for example, and not that of a number as in TO_CHAR.
DTL_DECLARE_BUILT_IN( dtlToNumberFormat )
{
    (void)aArgumentCount; (void)aArgumentAttrs;

    STL_TRY( dtfGetNumberFormatInfoForToNumber( aArguments[0]->mType, (const stlChar *)aArguments[0]->mValue,
                                                aArguments[0]->mLength, (dtfNumberFormatInfo *)aResult->mValue,
                                                aResult->mBufferSize, aVectorFunc, aVectorArg,
                                                aErrorStack ) == STL_SUCCESS );
    // Set after the compiler has succeeded, so a failed call leaves the length as it was.
    aResult->mLength = sizeof( dtfNumberFormatInfo );
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Resolution: the format argument's type, then the result flag from the
 * format text's argument.
 */
stlStatus dtlGetFuncInfoToCharFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2, stlErrorStack * aErrorStack )
{
    (void)aArg1; (void)aArg2;

    // This matcher also takes a model whose type is undetermined, which then resolves to the
    // VARCHAR row. TO_CHAR without a model has no argument to refuse and gets row 0 as well.
    STL_TRY( dtlGetFuncInfoCommonWithIgnoreType( dtlFuncToCharFormatInfo, dtlFuncToCharFormatList, aFuncInfo,
                                                 aErrorStack ) == STL_SUCCESS );
    // Has to follow the resolution, which checks the argument count. Without a model the flag is
    // 0.
    aFuncInfo->mResultFlag = ( aFuncInfo->mArgCount == 1 ) ? aFuncInfo->mArgs[0].mPropagate : 0;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Same steps as for TO_CHAR, with the list whose row index later finds the function.
stlStatus dtlGetFuncInfoToNumberFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2,
                                        stlErrorStack * aErrorStack )
{
    (void)aArg1; (void)aArg2;

    STL_TRY( dtlGetFuncInfoCommonWithIgnoreType( dtlFuncToNumberFormatInfo, dtlFuncToNumberFormatList, aFuncInfo,
                                                 aErrorStack ) == STL_SUCCESS );
    // The format text is argument 0, so one argument is enough for its mPropagate to become the
    // flag.
    aFuncInfo->mResultFlag = ( aFuncInfo->mArgCount >= 1 ) ? aFuncInfo->mArgs[0].mPropagate : 0;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Here the format text is the second argument, which shifts both the matching and the flag by one.
stlStatus dtlGetFuncInfoToDateTimeFormat( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2,
                                          stlErrorStack * aErrorStack )
{
    (void)aArg1; (void)aArg2;

    STL_TRY( dtlGetFuncInfoCommonWithIgnoreType( dtlFuncToDateTimeFormatInfo, dtlFuncToDateTimeFormatList,
                                                 aFuncInfo, aErrorStack ) == STL_SUCCESS );
    // With the type id alone the flag is 0: the first argument's mPropagate has no influence on
    // it.
    aFuncInfo->mResultFlag = ( aFuncInfo->mArgCount == 2 ) ? aFuncInfo->mArgs[1].mPropagate : 0;
    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
