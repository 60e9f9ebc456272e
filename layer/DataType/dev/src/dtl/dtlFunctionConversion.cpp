/*
 * dtlFunctionConversion.cpp: the common conversion group of several
 * argument types, the interval indicator that covers several intervals,
 * the group mapping of group-typed built-ins, the filler built-in and the
 * getters of the format compilers.
 */
#include <cstring>
#include <dtd.h>
#include <dtfNumeric.h>

/* Group pairs that combine, the rest is DTL_GROUP_MAX. */
struct dtlGroupTable
{
    // The first index is the group reached so far, the second the group of the next argument. The
    // array sits in a structure because a function cannot return a plain array.
    stlInt32 mCells[DTL_GROUP_MAX][DTL_GROUP_MAX];

    // Writes one result into several columns of a row; constexpr lets dtlMakeConversionGroup run
    // it at compile time.
    constexpr void Set( stlInt32 aRow, std::initializer_list<stlInt32> aColumns, stlInt32 aResult )
    {
        for( stlInt32 sColumn : aColumns )
        {
            mCells[aRow][sColumn] = aResult;
        }
    }
};

// Builds the table row by row. The finished table is symmetric, so a changed pair has to be
// changed in both of its rows, or the answer would depend on the order of two arguments.
static constexpr dtlGroupTable dtlMakeConversionGroup()
{
    dtlGroupTable sTable{};
    stlInt32      i;
    stlInt32      j;

    // Filled first because a cell left at zero would mean group 0, BOOLEAN, and not "no common
    // group".
    for( i = 0; i < DTL_GROUP_MAX; i++ )
    {
        for( j = 0; j < DTL_GROUP_MAX; j++ )
        {
            sTable.mCells[i][j] = DTL_GROUP_MAX;
        }
    }
    sTable.Set( 0, { 0, 4, 5 }, 0 );
    // Two integer types stay in the integer group, but an integer with NUMBER or character data
    // goes to group 2: BIGINT and VARCHAR meet as NUMBER.
    sTable.Set( 1, { 1 }, 1 );
    sTable.Set( 1, { 2, 4, 5 }, 2 );
    sTable.Set( 1, { 3 }, 3 );
    // Integers and the NUMBER group combine with both intervals and give the interval; group 3
    // does not.
    sTable.Set( 1, { 13 }, 13 );
    sTable.Set( 1, { 14 }, 14 );
    sTable.Set( 2, { 1, 2, 4, 5 }, 2 );
    sTable.Set( 2, { 3 }, 3 );
    sTable.Set( 2, { 13 }, 13 );
    sTable.Set( 2, { 14 }, 14 );
    // Group 3 wins over the other numeric groups and over character data.
    sTable.Set( 3, { 1, 2, 3, 4, 5 }, 3 );
    // Character data adapts to the other side and takes its group. The exception is column 1,
    // which gives 2, the same answer as row 1 has for column 4.
    for( j = 0; j < DTL_GROUP_MAX; j++ )
    {
        sTable.mCells[4][j] = ( j == 1 ) ? 2 : j;
    }
    // Columns 6 and 7 are not set in this row: LONG VARCHAR has no common group with binary data,
    // while group 4 does.
    sTable.Set( 5, { 0 }, 0 );
    sTable.Set( 5, { 1, 2 }, 2 );
    sTable.Set( 5, { 3 }, 3 );
    sTable.Set( 5, { 4, 5 }, 5 );
    // From group 8 on, the datetime, interval and ROWID groups, the other side's group is the
    // answer.
    for( j = 8; j < DTL_GROUP_MAX; j++ )
    {
        sTable.mCells[5][j] = j;
    }
    sTable.Set( 6, { 4, 6 }, 6 );
    sTable.Set( 6, { 7 }, 7 );
    sTable.Set( 7, { 4, 6, 7 }, 7 );
    // A datetime pair meets in the richer type: DATE with TIMESTAMP gives 10, and either of them
    // with TIMESTAMP WITH TIME ZONE gives 12. The TIME groups 9 and 11 combine with each other but
    // not with these.
    sTable.Set( 8, { 4, 5, 8 }, 8 );
    sTable.Set( 8, { 10 }, 10 );
    sTable.Set( 8, { 12 }, 12 );
    sTable.Set( 9, { 4, 5, 9 }, 9 );
    sTable.Set( 9, { 11 }, 11 );
    sTable.Set( 10, { 4, 5, 8, 10 }, 10 );
    sTable.Set( 10, { 12 }, 12 );
    sTable.Set( 11, { 4, 5, 9, 11 }, 11 );
    sTable.Set( 12, { 4, 5, 8, 10, 12 }, 12 );
    sTable.Set( 13, { 1, 2, 4, 5, 13 }, 13 );
    sTable.Set( 14, { 1, 2, 4, 5, 14 }, 14 );
    sTable.Set( 15, { 4, 5, 15 }, 15 );
    return sTable;
}

// Computed at compile time, so the table is complete before code that runs at start-up can read
// it.
static constexpr dtlGroupTable gDtlConversionGroup = dtlMakeConversionGroup();

// A reference to the cells, so that users index a plain two-dimensional array and do not see the
// structure around it.
const stlInt32 ( &dtlConversionGroup )[DTL_GROUP_MAX][DTL_GROUP_MAX] = gDtlConversionGroup.mCells;

/*
 * Day-second indicators as a span of fields (DAY 0, HOUR 1, MINUTE 2,
 * SECOND 3); a year-month one or none has no span.
 */
static constexpr stlInt32 gDtlIndicatorLead[DTL_INTERVAL_INDICATOR_MAX]  = { -1, -1, -1, 0, 1, 2, 3, -1, 0, 0, 0, 1, 1, 2 };
// The position is the indicator and the pair of arrays gives its span: indicator 10 runs from 0 to
// 3, DAY TO SECOND, and 11 from 1 to 2, HOUR TO MINUTE. Both arrays have to be changed together.
static constexpr stlInt32 gDtlIndicatorTrail[DTL_INTERVAL_INDICATOR_MAX] = { -1, -1, -1, 0, 1, 2, 3, -1, 1, 2, 3, 2, 3, 3 };

// The way back from a span to its indicator: lead 1 and trail 3 give 12. A lead of -1 must not be
// passed, because it would match the first entry without a span; dtlMakeContainIndicator tests for
// that beforehand.
static constexpr stlInt32 dtlIndicatorOfSpan( stlInt32 aLead, stlInt32 aTrail )
{
    stlInt32 i;

    for( i = 0; i < DTL_INTERVAL_INDICATOR_MAX; i++ )
    {
        if( ( gDtlIndicatorLead[i] == aLead ) && ( gDtlIndicatorTrail[i] == aTrail ) )
        {
            return i;
        }
    }
    return DTL_INTERVAL_INDICATOR_NA;
}

// Needed because the span arrays hold -1 both for year-month indicators and for none, so they
// cannot tell the two apart.
static constexpr stlBool dtlIsYearMonthIndicator( stlInt32 aIndicator )
{
    return ( ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) || ( aIndicator == DTL_INTERVAL_INDICATOR_MONTH ) ||
             ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ) ) ? STL_TRUE : STL_FALSE;
}

struct dtlIndicatorTable
{
    stlInt32 mCells[DTL_INTERVAL_INDICATOR_MAX][DTL_INTERVAL_INDICATOR_MAX];
};

// Each cell holds the narrowest indicator that covers both of its indices. Year-month and
// day-second indicators have no common cover.
static constexpr dtlIndicatorTable dtlMakeContainIndicator()
{
    dtlIndicatorTable sTable{};
    stlInt32          i;
    stlInt32          j;

    for( i = 0; i < DTL_INTERVAL_INDICATOR_MAX; i++ )
    {
        for( j = 0; j < DTL_INTERVAL_INDICATOR_MAX; j++ )
        {
            // Equal single fields stay as they are, so YEAR with YEAR is YEAR; YEAR with MONTH, or
            // a pair with YEAR TO MONTH in it, gives YEAR TO MONTH.
            if( dtlIsYearMonthIndicator( i ) && dtlIsYearMonthIndicator( j ) )
            {
                sTable.mCells[i][j] = ( ( i == j ) && ( i != DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ) ) ?
                    i : DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH;
            }
            else if( ( gDtlIndicatorLead[i] >= 0 ) && ( gDtlIndicatorLead[j] >= 0 ) )
            {
                // The earlier lead and the later trail enclose both spans: HOUR (1 to 1) with
                // SECOND (3 to 3) gives 1 to 3, HOUR TO SECOND.
                sTable.mCells[i][j] = dtlIndicatorOfSpan( STL_MIN( gDtlIndicatorLead[i], gDtlIndicatorLead[j] ),
                                                          STL_MAX( gDtlIndicatorTrail[i], gDtlIndicatorTrail[j] ) );
            }
            else
            {
                // Reached for a year-month indicator with a day-second one, and when either side
                // has no indicator.
                sTable.mCells[i][j] = DTL_INTERVAL_INDICATOR_NA;
            }
        }
    }
    return sTable;
}

static constexpr dtlIndicatorTable gDtlContainIndicator = dtlMakeContainIndicator();

const stlInt32 ( &dtlIntervalIndicatorContainArgIndicator )[DTL_INTERVAL_INDICATOR_MAX][DTL_INTERVAL_INDICATOR_MAX] =
    gDtlContainIndicator.mCells;

// An id outside the table, such as the "no type" id, gives DTL_GROUP_MAX, which callers test for
// or compare against.
static stlInt32 dtlTypeGroup( stlUInt32 aType )
{
    return ( aType < DTL_TYPE_MAX ) ? dtlDataTypeGroup[aType] : DTL_GROUP_MAX;
}

// Chooses the type each argument is converted to once the common group is known. An argument that
// already suits the group keeps its type; the others take a substitute.
stlStatus dtlSetFuncArgDataTypeInfo( const stlUInt32 * aTypes,
                                     stlInt32          aCount,
                                     stlInt32          aGroup,
                                     stlUInt32       * aResultTypes,
                                     stlErrorStack   * aErrorStack )
{
    stlInt32 sGroup;
    stlBool  sKeep;
    stlInt32 i;

    // The group indexes dtlGroupRepresentType below. It also refuses the DTL_GROUP_MAX that
    // dtlGetDataTypesConversionInfo answers for an empty list.
    STL_TRY_THROW( ( aGroup >= 0 ) && ( aGroup < DTL_GROUP_MAX ), RAMP_ERR_GROUP );

    for( i = 0; i < aCount; i++ )
    {
        sGroup = dtlTypeGroup( aTypes[i] );
        // The three numeric groups count as one here: for group 2 a SMALLINT or a DOUBLE keeps its
        // type, while a VARCHAR becomes NUMBER. The substitute is NUMBER for group 3 too.
        if( ( aGroup >= 1 ) && ( aGroup <= 3 ) )
        {
            sKeep = ( ( sGroup >= 1 ) && ( sGroup <= 3 ) ) ? STL_TRUE : STL_FALSE;
            aResultTypes[i] = sKeep ? aTypes[i] : (stlUInt32)DTL_TYPE_NUMBER;
        }
        else if( ( aGroup == 4 ) || ( aGroup == 5 ) )
        {
            // The substitute is VARCHAR for the long group as well: a CHAR is kept in group 4 but
            // becomes VARCHAR in group 5, where LONG VARCHAR is kept.
            aResultTypes[i] = ( sGroup == aGroup ) ? aTypes[i] : (stlUInt32)DTL_TYPE_VARCHAR;
        }
        else
        {
            // For example, group 12 keeps TIMESTAMP WITH TIME ZONE and turns a DATE into it.
            aResultTypes[i] = ( sGroup == aGroup ) ? aTypes[i] : (stlUInt32)dtlGroupRepresentType[aGroup];
        }
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_GROUP )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtlSetFuncArgDataTypeInfo()" );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Folds the indicators from left to right into one that covers them. An empty list, or one without
// any indicator, gives DTL_INTERVAL_INDICATOR_NA.
stlStatus dtlGetIntervalTypeIndicator( const dtlFuncDataTypeInfo * aInfos,
                                       stlInt32                    aCount,
                                       stlInt32                  * aIndicator,
                                       stlErrorStack             * aErrorStack )
{
    stlInt32 sIndicator = DTL_INTERVAL_INDICATOR_NA;
    // Declared outside the loop because the error message below reports its value.
    stlInt32 sNext;
    stlInt32 i;

    for( i = 0; i < aCount; i++ )
    {
        sNext = aInfos[i].mIntervalIndicator;
        // Checked before it is used as a column; as sIndicator comes from checked values or from
        // the table, it is a valid row.
        STL_TRY_THROW( ( sNext >= 0 ) && ( sNext < DTL_INTERVAL_INDICATOR_MAX ), RAMP_ERR_INDICATOR );
        // Arguments without an indicator, before or after the first real one, have no effect: DAY,
        // none, MINUTE gives DAY TO MINUTE.
        if( sIndicator == DTL_INTERVAL_INDICATOR_NA )
        {
            sIndicator = sNext;
        }
        else if( sNext != DTL_INTERVAL_INDICATOR_NA )
        {
            /* a pair that covers nothing starts afresh from the indicator that broke it */
            sIndicator = dtlIntervalIndicatorContainArgIndicator[sIndicator][sNext];
            // This makes the order count: YEAR followed by HOUR ends as HOUR, and HOUR followed by
            // YEAR as YEAR.
            sIndicator = ( sIndicator == DTL_INTERVAL_INDICATOR_NA ) ? sNext : sIndicator;
        }
    }
    *aIndicator = sIndicator;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INDICATOR )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERVAL_INDICATOR_OUT_OF_RANGE, NULL, aErrorStack,
                      "INTERVAL", sNext, 0, DTL_INTERVAL_INDICATOR_MAX - 1 );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Gives all converted arguments of an interval built-in the same indicator, so that they share one
// set of fields.
stlStatus dtlSetIntervalTypeIndicator( const dtlFuncDataTypeInfo * aInfos,
                                       stlInt32                    aCount,
                                       dtlFuncDataTypeInfo       * aConvInfos,
                                       const stlInt32            * aResultType,
                                       stlErrorStack             * aErrorStack )
{
    stlInt32 sIndicator;
    stlInt32 i;

    // For other result types, or without arguments, aConvInfos stays as it is and the call
    // succeeds.
    if( ( ( *aResultType != DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) && ( *aResultType != DTL_TYPE_INTERVAL_DAY_TO_SECOND ) ) ||
        ( aCount <= 0 ) )
    {
        return STL_SUCCESS;
    }
    // The indicators are checked and combined before anything is written, so a failure leaves
    // aConvInfos unchanged.
    STL_TRY( dtlGetIntervalTypeIndicator( aInfos, aCount, &sIndicator, aErrorStack ) == STL_SUCCESS );
    for( i = 0; i < aCount; i++ )
    {
        aConvInfos[i].mIntervalIndicator = sIndicator;
    }
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Bounds the table read for error messages, where an offending type id may be the "no type" one.
static const stlChar * dtlTypeNameOf( stlUInt32 aType )
{
    return ( aType < DTL_TYPE_MAX ) ? dtlDataTypeName[aType] : "N/A";
}

// Finds the group in which all the arguments can meet by folding them through dtlConversionGroup:
// DATE, VARCHAR and TIMESTAMP go 8, then 8, then 10. *aGroup is written on success alone.
stlStatus dtlGetDataTypesConversionInfo( const stlUInt32 * aTypes,
                                         stlInt32          aCount,
                                         stlInt32        * aGroup,
                                         stlErrorStack   * aErrorStack )
{
    // Without arguments this value is the answer, and the call still succeeds.
    stlInt32 sGroup = DTL_GROUP_MAX;
    stlInt32 sNext;
    stlInt32 i;

    if( aCount > 0 )
    {
        sGroup = dtlTypeGroup( aTypes[0] );
        // The first argument has no partner to name, so it is reported as a type out of range and
        // not as a failed pair.
        STL_TRY_THROW( sGroup < DTL_GROUP_MAX, RAMP_ERR_FIRST );
    }
    for( i = 1; i < aCount; i++ )
    {
        sNext = dtlTypeGroup( aTypes[i] );
        // Comes before the table read, as a group of DTL_GROUP_MAX would lie outside its columns.
        STL_TRY_THROW( sNext < DTL_GROUP_MAX, RAMP_ERR_NOT_APPLICABLE );
        sGroup = dtlConversionGroup[sGroup][sNext];
        // Ends the fold here, because DTL_GROUP_MAX would be used as a row in the next round.
        STL_TRY_THROW( sGroup < DTL_GROUP_MAX, RAMP_ERR_NOT_APPLICABLE );
    }
    *aGroup = sGroup;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_FIRST )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_TYPE_OUT_OF_RANGE, NULL, aErrorStack,
                      (stlInt32)aTypes[0], 0, DTL_TYPE_MAX - 1 );
    }
    STL_CATCH( RAMP_ERR_NOT_APPLICABLE )
    {
        // Names the argument at which the fold stopped and the one before it. The group it failed
        // against may stem from earlier arguments: for BOOLEAN, VARCHAR, DATE the names are those
        // of VARCHAR and DATE, although it is group 0 that does not combine with 8.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_COMPARISON_NOT_APPLICABLE, NULL, aErrorStack,
                      dtlTypeNameOf( aTypes[i - 1] ), dtlTypeNameOf( aTypes[i] ) );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * The filler: resolves to nothing and answers false.
 */
stlStatus dtlGetFuncInfoInvalid( dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    // Every field of the result is given a neutral value, with DTL_TYPE_MAX for "no type", so
    // nothing is left over from an earlier resolution. The argument conversions are not touched.
    aFuncInfo->mFuncId = 0;
    aFuncInfo->mResultFlag = 0;
    aFuncInfo->mAmbiguous = 0;
    aFuncInfo->mResultType = DTL_TYPE_MAX;
    aFuncInfo->mResultInfo.mPrecision = DTL_NOT_APPLICABLE;
    aFuncInfo->mResultInfo.mScale = DTL_NOT_APPLICABLE;
    aFuncInfo->mResultInfo.mStringLengthUnit = DTL_STRING_LENGTH_UNIT_NA;
    aFuncInfo->mResultInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_NA;
    aFuncInfo->mResultInfo.mBufferSize = DTL_NOT_APPLICABLE;
    aFuncInfo->mResultInfo.mTextSize = DTL_NOT_APPLICABLE;
    return STL_SUCCESS;
}

// Ignores the id, so any value leads to the same built-in.
stlStatus dtlGetFuncPtrInvalid( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack )
{
    (void)aFuncId;
    (void)aErrorStack;
    *aFunc = dtlInvalidFunc;
    return STL_SUCCESS;
}

DTL_DECLARE_BUILT_IN( dtlInvalidFunc )
{
    (void)aArgumentCount;
    (void)aArguments;
    (void)aArgumentAttrs;
    (void)aVectorFunc;
    (void)aVectorArg;
    (void)aErrorStack;
    *(dtlBooleanType *)aResult->mValue = DTL_BOOLEAN_FALSE;
    // The value and its length have to be set together, as for any other BOOLEAN result.
    aResult->mLength = DTL_BOOLEAN_SIZE;
    return STL_SUCCESS;
}

/*
 * TO_CHAR format compilers of the character and interval types: a
 * character value renders as itself and an interval by its own form, so
 * there is nothing to compile.
 */
DTL_DECLARE_BUILT_IN( dtlCharStringToCharFormat )
{
    dtfNumberFormatInfo sInfo;

    (void)aArguments;
    (void)aArgumentAttrs;
    (void)aVectorFunc;
    (void)aVectorArg;

    // Refused before the copy, so a short result buffer is left untouched.
    if( aResult->mBufferSize < (stlInt32)sizeof( sInfo ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // Clears the padding between the fields too, since the structure is copied out as raw bytes.
    std::memset( &sInfo, 0, sizeof( sInfo ) );
    sInfo.mIsUpper = STL_TRUE;
    // Records just whether a model was given; its text is not read.
    sInfo.mFormatLen = ( aArgumentCount != 0 ) ? 255 : 0;
    // A byte copy makes no demand on the alignment of the result buffer.
    std::memcpy( aResult->mValue, &sInfo, sizeof( sInfo ) );
    aResult->mLength = sizeof( sInfo );
    return STL_SUCCESS;
}

// Both interval built-ins report this length, with or without a model.
#define DTL_INTERVAL_TO_CHAR_FORMAT_LENGTH  32

DTL_DECLARE_BUILT_IN( dtlIntervalYearToMonthToCharFormat )
{
    (void)aArgumentCount;
    (void)aArguments;
    (void)aArgumentAttrs;
    (void)aVectorFunc;
    (void)aVectorArg;
    (void)aErrorStack;
    aResult->mLength = DTL_INTERVAL_TO_CHAR_FORMAT_LENGTH;
    return STL_SUCCESS;
}

// Handed on so that the two interval types stay alike; a change to the year-month built-in applies
// to this one as well.
DTL_DECLARE_BUILT_IN( dtlIntervalDayToSecondToCharFormat )
{
    return dtlIntervalYearToMonthToCharFormat( aArgumentCount, aArguments, aResult, aArgumentAttrs, aVectorFunc,
                                               aVectorArg, aErrorStack );
}

// Indexed by type id, so the entries have to follow the order of the types: TIMESTAMP stands
// before TIME WITH TIME ZONE. A NULL entry means that the type has no format compiler of its own.
const dtlBuiltInFunc gDtlToCharFormatFunc[DTL_TYPE_MAX] =
{
    NULL,                                   /* BOOLEAN */
    NULL, NULL, NULL,                       /* SMALLINT, INTEGER, BIGINT */
    dtlRealToCharFormat,
    dtlDoubleToCharFormat,
    dtlNumericToCharFormat,                 /* FLOAT */
    dtlNumericToCharFormat,                 /* NUMBER */
    NULL,                                   /* DECIMAL */
    dtlCharStringToCharFormat,              /* CHAR */
    dtlCharStringToCharFormat,              /* VARCHAR */
    dtlCharStringToCharFormat,              /* LONG VARCHAR */
    NULL,                                   /* CLOB */
    NULL, NULL, NULL, NULL,                 /* the binary types */
    dtlDateToCharFormat,
    dtlTimeToCharFormat,
    dtlTimestampToCharFormat,
    dtlTimeWithTimeZoneToCharFormat,
    dtlTimestampWithTimeZoneToCharFormat,
    dtlIntervalYearToMonthToCharFormat,
    dtlIntervalDayToSecondToCharFormat,
    NULL                                    /* ROWID */
};

/* Getters: single table reads; the id came from the matching resolution. */
stlStatus dtlGetFuncPtrToDateTimeFormat( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aFunc = dtlFuncToDateTimeFormatList[aFuncId].mFunc;
    return STL_SUCCESS;
}

// aFuncId has to be the mFuncId set by dtlGetFuncInfoToNumberFormat, 0 or 1; it is used as an
// index without a check.
stlStatus dtlGetFuncPtrToNumberFormat( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aFunc = dtlFuncToNumberFormatList[aFuncId].mFunc;
    return STL_SUCCESS;
}

// For TO_CHAR the index is the type id of the value to print and not the row found for the format
// argument. It is meant for dtlGetFuncPtrToCharFormat and does not fit the other getters.
stlStatus dtlGetFuncPtrIdxToCharFormat( dtlDataType aType, stlInt32 * aIndex, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aIndex = (stlInt32)aType;
    return STL_SUCCESS;
}

// Expects an index below DTL_TYPE_MAX and hands a NULL entry of the table on as it is, with
// STL_SUCCESS.
stlStatus dtlGetFuncPtrToCharFormat( stlInt32 aIndex, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack )
{
    (void)aErrorStack;
    *aFunc = gDtlToCharFormatFunc[aIndex];
    return STL_SUCCESS;
}
