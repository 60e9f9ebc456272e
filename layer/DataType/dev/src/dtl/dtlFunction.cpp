/*
 * dtlFunction.cpp: function resolution: the type-group tables, the default
 * result attributes and the signature matchers that pick a built-in's row
 * for the actual argument types.
 */
#include <dtdNumeric.h>

#define NA  DTL_NOT_APPLICABLE

/* Type id -> group. */
const stlInt32 dtlDataTypeGroup[DTL_TYPE_MAX] =
{
    0,              /* BOOLEAN */
    1, 1, 1,        /* SMALLINT, INTEGER, BIGINT */
    3, 3,           /* REAL, DOUBLE */
    2, 2, 2,        /* FLOAT, NUMBER, DECIMAL */
    4, 4, 5, 4,     /* CHAR, VARCHAR, LONG VARCHAR, CLOB */
    6, 6, 7, 6,     /* BINARY, VARBINARY, LONG VARBINARY, BLOB */
    8, 9, 10, 11, 12, 13, 14, 15
};

// Indexed by group, so the order has to follow the group numbers in dtlDataTypeGroup.
// dtlSetFuncArgDataTypeInfo reads it when an argument has to leave its own group: a DATE brought
// to group 10 becomes TIMESTAMP.
const stlInt32 dtlGroupRepresentType[DTL_GROUP_MAX] =
{
    DTL_TYPE_BOOLEAN,
    DTL_TYPE_NATIVE_BIGINT,
    DTL_TYPE_NUMBER,
    DTL_TYPE_NATIVE_DOUBLE,
    DTL_TYPE_VARCHAR,
    DTL_TYPE_LONGVARCHAR,
    DTL_TYPE_VARBINARY,
    DTL_TYPE_LONGVARBINARY,
    DTL_TYPE_DATE,
    DTL_TYPE_TIME,
    DTL_TYPE_TIMESTAMP,
    DTL_TYPE_TIME_WITH_TIME_ZONE,
    DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
    DTL_TYPE_INTERVAL_YEAR_TO_MONTH,
    DTL_TYPE_INTERVAL_DAY_TO_SECOND,
    DTL_TYPE_ROWID
};

/* Expected group: itself, the actual groups it accepts in order, then 16. */
#define G_END  DTL_GROUP_MAX

// Column 0 repeats the row's own number and is skipped by dtlIsAcceptedGroup. The two extra
// columns leave room for it and for the closing G_END, which has to be present because the scan
// stops on it alone. Acceptance is not symmetric: group 3 accepts group 2, but group 2 does not
// accept group 3, so a DOUBLE is refused where a NUMBER is expected.
const stlInt32 dtlFuncArgGroupCast[DTL_GROUP_MAX][DTL_GROUP_MAX + 2] =
{
    { 0, 0, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 1, 1, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 2, 2, 1, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 3, 3, 1, 4, 5, 2, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 4, 4, 2, 3, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15, G_END, G_END, G_END, G_END },
    { 5, 4, 5, 2, 3, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15, G_END, G_END, G_END },
    { 6, 6, 4, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 7, 6, 7, 4, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 8, 8, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 9, 9, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 10, 10, 4, 5, 8, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 11, 11, 4, 5, 9, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 12, 12, 4, 5, 8, 10, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 13, 13, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 14, 14, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END },
    { 15, 15, 4, 5, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END, G_END }
};

/* { precision, scale, length unit, interval indicator, buffer size, text size } */
const dtlFuncDataTypeInfo gResultDataTypeDef[DTL_TYPE_MAX] =
{
    { NA,        NA, 0, 0,  1,     6 },      /* BOOLEAN */
    { 15,        NA, 0, 0,  2,     7 },      /* NATIVE_SMALLINT */
    { 31,        NA, 0, 0,  4,     12 },     /* NATIVE_INTEGER */
    { 63,        NA, 0, 0,  8,     21 },     /* NATIVE_BIGINT */
    { 23,        NA, 0, 0,  4,     13 },     /* NATIVE_REAL */
    { 52,        NA, 0, 0,  8,     23 },     /* NATIVE_DOUBLE */
    { 126,       NA, 0, 0,  21,    46 },     /* FLOAT */
    { 38,        NA, 0, 0,  21,    46 },     /* NUMBER */
    { NA,        NA, 0, 0,  NA,    NA },     /* DECIMAL */
    { 2000,      NA, 1, 0,  8000,  8000 },   /* CHARACTER */
    { 4000,      NA, 1, 0,  16000, 16000 },  /* CHARACTER VARYING */
    { 104857600, NA, 2, 0,  8192,  8192 },   /* CHARACTER LONG VARYING */
    { NA,        NA, 0, 0,  NA,    NA },     /* CHARACTER LARGE OBJECT */
    { 2000,      NA, 0, 0,  2001,  2001 },   /* BINARY */
    { 4000,      NA, 0, 0,  4001,  4001 },   /* BINARY VARYING */
    { 104857600, NA, 0, 0,  8192,  8192 },   /* BINARY LONG VARYING */
    { NA,        NA, 0, 0,  NA,    NA },     /* BINARY LARGE OBJECT */
    { NA,        NA, 0, 0,  8,     561 },    /* DATE */
    { 6,         NA, 0, 0,  8,     561 },    /* TIME */
    { 6,         NA, 0, 0,  8,     561 },    /* TIMESTAMP */
    { 6,         NA, 0, 0,  12,    561 },    /* TIME WITH TIME ZONE */
    { 6,         NA, 0, 0,  12,    561 },    /* TIMESTAMP WITH TIME ZONE */
    { 6,         NA, 0, 7,  8,     11 },     /* INTERVAL YEAR TO MONTH */
    { 6,         6,  0, 10, 16,    24 },     /* INTERVAL DAY TO SECOND */
    { NA,        NA, 0, 0,  16,    24 }      /* ROWID */
};

/* An undetermined argument may carry the "no type" id 25: it belongs to no group. */
static stlInt32 dtlGroupOf( stlUInt32 aType )
{
    // The bound keeps such an id from indexing the table; the answer DTL_GROUP_MAX is then refused
    // by dtlIsAcceptedGroup and dtlKeepsOwnType.
    return ( aType < DTL_TYPE_MAX ) ? dtlDataTypeGroup[aType] : DTL_GROUP_MAX;
}

static stlBool dtlIsAcceptedGroup( stlInt32 aExpectedGroup, stlInt32 aActualGroup )
{
    stlInt32 i;

    // The expected group indexes the table, so an id outside it has to be turned away first.
    if( ( aExpectedGroup >= DTL_GROUP_MAX ) || ( aActualGroup >= DTL_GROUP_MAX ) )
    {
        return STL_FALSE;
    }
    // Starts behind the row's own number. For expected group 3 and actual group 2 it passes 3, 1,
    // 4 and 5 and finds 2 at index 5. The position found is not returned, so the order within a
    // row does not affect the answer.
    for( i = 1; dtlFuncArgGroupCast[aExpectedGroup][i] != G_END; i++ )
    {
        if( dtlFuncArgGroupCast[aExpectedGroup][i] == aActualGroup )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

/* Character and binary arguments keep their own type within their family. */
static stlBool dtlKeepsOwnType( stlInt32 aExpectedGroup, stlInt32 aActualGroup )
{
    // The long families take in the short ones but not the reverse: a CHAR given for LONG VARCHAR
    // stays CHAR, while group 5 given for group 4 is not kept.
    return ( ( ( aExpectedGroup == 4 ) && ( aActualGroup == 4 ) ) ||
             ( ( aExpectedGroup == 5 ) && ( ( aActualGroup == 4 ) || ( aActualGroup == 5 ) ) ) ||
             ( ( aExpectedGroup == 6 ) && ( aActualGroup == 6 ) ) ||
             ( ( aExpectedGroup == 7 ) && ( ( aActualGroup == 6 ) || ( aActualGroup == 7 ) ) ) ) ?
        STL_TRUE : STL_FALSE;
}

static stlBool dtlIsChecked( const stlChar * aCheckArgs, stlInt32 aIndex )
{
    // The index is tested first, so the mask is not read past its end; an argument beyond it
    // counts as unchecked.
    return ( ( aIndex < DTL_FUNC_MAX_ARGUMENT_COUNT ) && ( aCheckArgs[aIndex] == 1 ) ) ? STL_TRUE : STL_FALSE;
}

static stlBool dtlIsUndetermined( const dtlFuncArgInfo * aArg )
{
    // Both flags have to be 1; with one of them the argument is matched by its type like a
    // determined one.
    return ( ( aArg->mUndetermined == 1 ) && ( aArg->mUndeterminedPropagate == 1 ) ) ? STL_TRUE : STL_FALSE;
}

/* Argument counts and type ids come from the caller: checked before they index a table. */
static stlStatus dtlCheckFuncInfo( const dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack )
{
    stlInt32 i;

    // The rows and the check mask hold DTL_FUNC_MAX_ARGUMENT_COUNT entries, so a larger count
    // would run past them in the loops that follow.
    if( aFuncInfo->mArgCount > DTL_FUNC_MAX_ARGUMENT_COUNT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_MAXIMUM_ARGUMENTS_EXCEEDED, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // A negative count is reported as an internal error, apart from the one for too many
    // arguments.
    if( aFuncInfo->mArgCount < 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INTERNAL, NULL, aErrorStack, "dtlCheckFuncInfo()" );
        return STL_FAILURE;
    }
    for( i = 0; i < aFuncInfo->mArgCount; i++ )
    {
        // The comparison lets DTL_TYPE_MAX itself through, because an undetermined argument may
        // carry it: 25 passes, 26 is refused. The message still gives 0 to 24 as the range of real
        // types.
        if( aFuncInfo->mArgs[i].mType > DTL_TYPE_MAX )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_TYPE_OUT_OF_RANGE, NULL, aErrorStack,
                          (stlInt32)aFuncInfo->mArgs[i].mType, 0, DTL_TYPE_MAX - 1 );
            return STL_FAILURE;
        }
    }
    return STL_SUCCESS;
}

/* 12118 with every argument's type name, each followed by ", ", in at most 127 characters less the last two. */
#define DTL_FUNC_ARG_NAMES_SIZE  128

// Returns STL_FAILURE in all cases; the matchers wrap the call in STL_TRY to reach their failure
// exit.
static stlStatus dtlPushInconsistentArguments( const dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack )
{
    stlChar         sNames[DTL_FUNC_ARG_NAMES_SIZE];
    stlInt32        sLength = 0;
    const stlChar * sName;
    stlInt32        i;
    stlInt32        j;

    for( i = 0; i < aFuncInfo->mArgCount; i++ )
    {
        // The "no type" id has no entry in the name table, so it is shown as "N/A".
        sName = ( aFuncInfo->mArgs[i].mType < DTL_TYPE_MAX ) ? dtlDataTypeName[aFuncInfo->mArgs[i].mType] : "N/A";
        // Stops at 127 characters to keep a place for the closing zero; names that no longer fit
        // are cut off.
        for( j = 0; ( sName[j] != '\0' ) && ( sLength < DTL_FUNC_ARG_NAMES_SIZE - 1 ); j++ )
        {
            sNames[sLength++] = sName[j];
        }
        for( j = 0; ( j < 2 ) && ( sLength < DTL_FUNC_ARG_NAMES_SIZE - 1 ); j++ )
        {
            sNames[sLength++] = ", "[j];
        }
    }
    // Removes the last ", ". Arguments named A and B give "A, B, " with length 6, which becomes 4.
    // The lower bound of 0 covers a call without arguments, where there is nothing to remove. A
    // list cut at 127 ends at 125.
    sLength = STL_MAX( sLength - 2, 0 );
    sNames[sLength] = '\0';

    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INCONSISTENT_FUNCTION_PARAMETERS, NULL, aErrorStack, sNames );
    return STL_FAILURE;
}

/* The first row whose expected groups accept every checked (and, when asked, determined) argument. */
static stlInt32 dtlFindFuncRow( const stlChar          * aCheckArgs,
                                const dtlFuncListEntry * aFuncList,
                                const dtlFuncInfo      * aFuncInfo,
                                stlBool                  aSkipUndetermined )
{
    stlInt32 sRow;
    stlInt32 i;

    // The order of the rows is their priority: the search ends at the first one that fits, even if
    // a later one would fit more closely.
    for( sRow = 0; aFuncList[sRow].mFunc != NULL; sRow++ )
    {
        for( i = 0; i < aFuncInfo->mArgCount; i++ )
        {
            if( dtlIsChecked( aCheckArgs, i ) == STL_FALSE )
            {
                continue;
            }
            // A skipped argument puts no condition on the row. Without aSkipUndetermined, one
            // carrying the "no type" id fails in any row that checks it.
            if( aSkipUndetermined && dtlIsUndetermined( &aFuncInfo->mArgs[i] ) )
            {
                continue;
            }
            if( dtlIsAcceptedGroup( dtlGroupOf( aFuncList[sRow].mArgType[i] ),
                                    dtlGroupOf( aFuncInfo->mArgs[i].mType ) ) == STL_FALSE )
            {
                break;
            }
        }
        // The inner loop reaches the count just when no argument was refused. Without arguments
        // this holds at once, so the first row is taken.
        if( i == aFuncInfo->mArgCount )
        {
            return sRow;
        }
    }
    return -1;
}

// aWhole decides whether the buffer and text sizes are written too; without it the caller's values
// stay in place. aResultType indexes the table and has to be a real type, which rules out the
// closing row's DTL_TYPE_MAX.
static void dtlSetResultAttr( stlInt32 aResultType, dtlFuncDataTypeInfo * aInfo, stlBool aWhole )
{
    const dtlFuncDataTypeInfo * sDef = &gResultDataTypeDef[aResultType];

    aInfo->mPrecision = sDef->mPrecision;
    aInfo->mScale = sDef->mScale;
    aInfo->mStringLengthUnit = sDef->mStringLengthUnit;
    aInfo->mIntervalIndicator = sDef->mIntervalIndicator;
    if( aWhole )
    {
        aInfo->mBufferSize = sDef->mBufferSize;
        aInfo->mTextSize = sDef->mTextSize;
    }
}

// The strict matcher: each checked argument needs a type that the row accepts. It fills mConvArgs
// with the types the arguments are to be converted to, then the row index and the result's
// attributes. When it fails, aFuncInfo has not been changed.
stlStatus dtlGetFuncInfoCommon( const stlChar          * aCheckArgs,
                                const dtlFuncListEntry * aFuncList,
                                dtlFuncInfo            * aFuncInfo,
                                stlErrorStack          * aErrorStack )
{
    const dtlFuncListEntry * sRow;
    dtlFuncConvArgInfo     * sConv;
    const dtlFuncArgInfo   * sArg;
    stlInt32                 sRowIndex;
    stlUInt32                sExpected;
    stlUInt32                sTarget;
    stlInt32                 sActualGroup;
    stlInt32                 i;

    // Comes first because the count and the type ids index arrays and tables below.
    STL_TRY( dtlCheckFuncInfo( aFuncInfo, aErrorStack ) == STL_SUCCESS );

    sRowIndex = dtlFindFuncRow( aCheckArgs, aFuncList, aFuncInfo, STL_FALSE );
    if( sRowIndex < 0 )
    {
        // The call returns STL_FAILURE, so control leaves here and the negative index is not used.
        STL_TRY( dtlPushInconsistentArguments( aFuncInfo, aErrorStack ) == STL_SUCCESS );
    }
    sRow = &aFuncList[sRowIndex];

    // Runs over unchecked arguments as well: they did not influence the row, but they are
    // converted to its types all the same.
    for( i = 0; i < aFuncInfo->mArgCount; i++ )
    {
        sArg = &aFuncInfo->mArgs[i];
        sConv = &aFuncInfo->mConvArgs[i];
        sExpected = sRow->mArgType[i];
        sActualGroup = dtlGroupOf( sArg->mType );
        // A row has to name a real type for each argument it is used with, since the type indexes
        // gResultDataTypeDef.
        STL_DASSERT( sExpected < DTL_TYPE_MAX );

        // No conversion is needed within the family, so the argument's own type and attributes are
        // passed on.
        if( dtlKeepsOwnType( dtlGroupOf( sExpected ), sActualGroup ) )
        {
            sConv->mType = sArg->mType;
            sConv->mInfo = sArg->mInfo;
            continue;
        }

        sTarget = sExpected;
        // An argument from outside the family becomes the plain varying type and not the long one:
        // a DATE given for LONG VARCHAR is converted to VARCHAR.
        if( sTarget == DTL_TYPE_LONGVARCHAR )
        {
            sTarget = DTL_TYPE_VARCHAR;
        }
        else if( sTarget == DTL_TYPE_LONGVARBINARY )
        {
            sTarget = DTL_TYPE_VARBINARY;
        }
        sConv->mType = sTarget;

        // An interval of the same type keeps its own precision, scale and indicator; the defaults
        // would replace them with those of the widest span.
        if( ( ( sTarget == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) || ( sTarget == DTL_TYPE_INTERVAL_DAY_TO_SECOND ) ) &&
            ( sArg->mType == sTarget ) )
        {
            sConv->mInfo = sArg->mInfo;
            continue;
        }

        /* a non-character argument as VARCHAR gets the length of its longest text */
        if( ( sTarget == DTL_TYPE_VARCHAR ) && ( sActualGroup != 4 ) && ( sActualGroup != 5 ) &&
            ( sArg->mType < DTL_TYPE_MAX ) )
        {
            // mTextSize counts one more than the text: 561 for a DATE gives precision 560, and 21
            // for a BIGINT gives 20, the length of its longest negative value. The bound in the
            // condition keeps the "no type" id from indexing the table.
            sConv->mInfo.mPrecision = gResultDataTypeDef[sArg->mType].mTextSize - 1;
        }
        else
        {
            // The default of the target type, such as 38 for NUMBER or 4000 for VARCHAR.
            sConv->mInfo.mPrecision = gResultDataTypeDef[sTarget].mPrecision;
        }
        // The conversion's buffer and text sizes are not written on this path.
        sConv->mInfo.mScale = gResultDataTypeDef[sTarget].mScale;
        sConv->mInfo.mStringLengthUnit = gResultDataTypeDef[sTarget].mStringLengthUnit;
        sConv->mInfo.mIntervalIndicator = gResultDataTypeDef[sTarget].mIntervalIndicator;
    }

    // The row index serves as the function's id, which list-based getters such as
    // dtlGetFuncPtrToNumberFormat use to find mFunc.
    aFuncInfo->mFuncId = sRowIndex;
    aFuncInfo->mAmbiguous = 0;
    aFuncInfo->mResultType = (stlInt32)sRow->mResultType;
    // Leaves the result's buffer and text sizes alone, unlike the end of
    // dtlGetFuncInfoCommonWithIgnoreType.
    dtlSetResultAttr( aFuncInfo->mResultType, &aFuncInfo->mResultInfo, STL_FALSE );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Another row after aRow with the same expected types for every checked, determined argument but another result. */
static stlBool dtlHasAmbiguousRow( const stlChar          * aCheckArgs,
                                   const dtlFuncListEntry * aFuncList,
                                   const dtlFuncInfo      * aFuncInfo,
                                   stlInt32                 aRow )
{
    stlInt32 sRow;
    stlInt32 i;

    // Starts behind aRow, because dtlFindFuncRow has already refused the rows before it.
    for( sRow = aRow + 1; aFuncList[sRow].mFunc != NULL; sRow++ )
    {
        // A row with the same result type cannot change what the caller sees as the result, so it
        // does not count as ambiguous.
        if( aFuncList[sRow].mResultType == aFuncList[aRow].mResultType )
        {
            continue;
        }
        for( i = 0; i < aFuncInfo->mArgCount; i++ )
        {
            if( ( dtlIsChecked( aCheckArgs, i ) == STL_FALSE ) || dtlIsUndetermined( &aFuncInfo->mArgs[i] ) )
            {
                continue;
            }
            // Compares the type ids themselves and not their groups, so VARCHAR and LONG VARCHAR
            // are different here.
            if( aFuncList[sRow].mArgType[i] != aFuncList[aRow].mArgType[i] )
            {
                break;
            }
        }
        if( i == aFuncInfo->mArgCount )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

// The lenient matcher: undetermined arguments put no condition on the row and take its type. It
// tells three cases apart: none of the checked arguments is undetermined, all of them are, or some
// are. mAmbiguous tells the caller that another row would give a different result type.
stlStatus dtlGetFuncInfoCommonWithIgnoreType( const stlChar          * aCheckArgs,
                                              const dtlFuncListEntry * aFuncList,
                                              dtlFuncInfo            * aFuncInfo,
                                              stlErrorStack          * aErrorStack )
{
    const dtlFuncListEntry * sRow;
    dtlFuncConvArgInfo     * sConv;
    const dtlFuncArgInfo   * sArg;
    stlInt32                 sRowIndex;
    stlInt32                 sChecked = 0;
    stlInt32                 sUndetermined = 0;
    stlUInt32                sExpected;
    stlInt32                 i;

    STL_TRY( dtlCheckFuncInfo( aFuncInfo, aErrorStack ) == STL_SUCCESS );

    // Unchecked arguments are left out of both counts, since they have no say in the choice of the
    // row.
    for( i = 0; i < aFuncInfo->mArgCount; i++ )
    {
        if( dtlIsChecked( aCheckArgs, i ) )
        {
            sChecked++;
            if( dtlIsUndetermined( &aFuncInfo->mArgs[i] ) )
            {
                sUndetermined++;
            }
        }
    }

    // Has to come before the comparison of the two counts: without checked arguments both are 0,
    // and that case belongs to the strict matcher.
    if( sUndetermined == 0 )
    {
        return dtlGetFuncInfoCommon( aCheckArgs, aFuncList, aFuncInfo, aErrorStack );
    }

    if( sUndetermined == sChecked )
    {
        /* nothing to match on: the first row, ambiguous when a later row gives another result */
        if( aFuncList[0].mFunc == NULL )
        {
            // An empty list has no row 0 to fall back on.
            STL_TRY( dtlPushInconsistentArguments( aFuncInfo, aErrorStack ) == STL_SUCCESS );
        }
        sRowIndex = 0;
        aFuncInfo->mAmbiguous = 0;
        // One differing result type is enough. The format lists give VARBINARY in each row, so an
        // undetermined model there leaves the flag at 0.
        for( i = 1; aFuncList[i].mFunc != NULL; i++ )
        {
            if( aFuncList[i].mResultType != aFuncList[0].mResultType )
            {
                aFuncInfo->mAmbiguous = 1;
                break;
            }
        }
    }
    else
    {
        // Matches on the determined arguments alone; the undetermined ones are passed over.
        sRowIndex = dtlFindFuncRow( aCheckArgs, aFuncList, aFuncInfo, STL_TRUE );
        if( sRowIndex < 0 )
        {
            STL_TRY( dtlPushInconsistentArguments( aFuncInfo, aErrorStack ) == STL_SUCCESS );
        }
        aFuncInfo->mAmbiguous = dtlHasAmbiguousRow( aCheckArgs, aFuncList, aFuncInfo, sRowIndex ) ? 1 : 0;
    }
    sRow = &aFuncList[sRowIndex];

    for( i = 0; i < aFuncInfo->mArgCount; i++ )
    {
        sArg = &aFuncInfo->mArgs[i];
        sConv = &aFuncInfo->mConvArgs[i];
        sExpected = sRow->mArgType[i];
        STL_DASSERT( sExpected < DTL_TYPE_MAX );

        // An undetermined argument with the "no type" id is in no group, so it takes the type of
        // the row.
        if( dtlKeepsOwnType( dtlGroupOf( sExpected ), dtlGroupOf( sArg->mType ) ) )
        {
            sConv->mType = sArg->mType;
            sConv->mInfo = sArg->mInfo;
        }
        else
        {
            // The row's type is used as it stands, so LONG VARCHAR is kept here where the strict
            // matcher would choose VARCHAR. The whole default entry is copied, sizes included:
            // VARCHAR gets precision 4000 and buffer size 16000.
            sConv->mType = sExpected;
            sConv->mInfo = gResultDataTypeDef[sExpected];
        }
    }

    aFuncInfo->mFuncId = sRowIndex;
    aFuncInfo->mResultType = (stlInt32)sRow->mResultType;
    // Writes the sizes as well: a VARBINARY result gets precision 4000 and buffer size 4001. This
    // holds for calls resolved here; those handed to dtlGetFuncInfoCommon keep the caller's sizes.
    dtlSetResultAttr( aFuncInfo->mResultType, &aFuncInfo->mResultInfo, STL_TRUE );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}
