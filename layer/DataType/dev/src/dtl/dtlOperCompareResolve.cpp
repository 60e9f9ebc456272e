/*
 * dtlOperCompareResolve.cpp: which types two compared operands are
 * converted to, the resolution of the six comparison operators and of
 * IS [NOT] NULL, and the getters of their built-ins.
 */
#include "dtlTypeShort.h"

namespace
{

// Serves as the outer loop over left operands and as the right operand list. An initializer_list
// only refers to its elements, so it stands at namespace scope, where the array behind it lives as
// long as the program.
constexpr std::initializer_list<stlUInt32> BINS   = { T_BIN, T_VBIN, T_LVBIN };

// Wraps the array in a struct because a function cannot return a bare array, and the constexpr
// builder has to return the finished table. The helpers simply assign, so a later call for the
// same pair replaces an earlier one.
struct dtlCompArgTable
{
    // Indexed by left type, right type, left keep flag and right keep flag. A cell holds the types
    // to convert to; DTL_TYPE_MAX in it marks a pair that cannot be compared.
    dtlCompArgType mCells[DTL_TYPE_MAX][DTL_TYPE_MAX][2][2];

    /* Every keep variant: left to aLeft, right to aRight. */
    constexpr void Pair( stlUInt32 aL, stlUInt32 aR, stlUInt32 aLeft, stlUInt32 aRight )
    {
        // Walks the four flag combinations with one counter: i of 0, 1, 2, 3 gives [0][0], [0][1],
        // [1][0], [1][1].
        for( stlInt32 i = 0; i < 4; i++ )
        {
            mCells[aL][aR][i / 2][i % 2] = { aLeft, aRight };
        }
    }
    // No conversion on either side: each operand stays what it is, even when the two types differ.
    // A mixed pair entered this way therefore needs its own comparison member.
    constexpr void Same( stlUInt32 aL, std::initializer_list<stlUInt32> aRs )
    {
        for( stlUInt32 sR : aRs ) { Pair( aL, sR, aL, sR ); }
    }
    // Brings both operands to the single type aType.
    constexpr void Both( stlUInt32 aL, std::initializer_list<stlUInt32> aRs, stlUInt32 aType )
    {
        for( stlUInt32 sR : aRs ) { Pair( aL, sR, aType, aType ); }
    }
    // Gives each side its own target whatever the keep flags say, for pairs whose sides end up
    // with different types.
    constexpr void To( stlUInt32 aL, std::initializer_list<stlUInt32> aRs, stlUInt32 aLeft, stlUInt32 aRight )
    {
        for( stlUInt32 sR : aRs ) { Pair( aL, sR, aLeft, aRight ); }
    }
    /* A native number on the left keeps its type when its keep flag is set. */
    constexpr void LeftKeeps( stlUInt32 aL, std::initializer_list<stlUInt32> aRs, stlUInt32 aLeft, stlUInt32 aRight )
    {
        // Pair has to run first, since it writes all four cells and the next two lines then
        // replace those with the left flag set. With T_NUM and T_FLOAT as targets, an INTS type on
        // the left becomes T_NUM when its flag is 0 and stays itself when it is 1.
        for( stlUInt32 sR : aRs )
        {
            Pair( aL, sR, aLeft, aRight );
            mCells[aL][sR][1][0] = { aL, aRight };
            mCells[aL][sR][1][1] = { aL, aRight };
        }
    }
    // Mirror of LeftKeeps: the cells with the right flag set, [0][1] and [1][1], get the right
    // operand's own type sR, and the left target is the same in all four.
    constexpr void RightKeeps( stlUInt32 aL, std::initializer_list<stlUInt32> aRs, stlUInt32 aLeft, stlUInt32 aRight )
    {
        for( stlUInt32 sR : aRs )
        {
            Pair( aL, sR, aLeft, aRight );
            mCells[aL][sR][0][1] = { aLeft, sR };
            mCells[aL][sR][1][1] = { aLeft, sR };
        }
    }
};

// Runs at compile time, so an index outside the table stops the build. Nothing is mirrored
// automatically: a mixed pair must be entered once under each left type, or it is comparable in
// one order only.
constexpr dtlCompArgTable dtlMakeCompArgTable()
{
    dtlCompArgTable sTable{};
    stlUInt32       sL;

    for( sL = 0; sL < DTL_TYPE_MAX; sL++ )
    {
        for( stlUInt32 sR = 0; sR < DTL_TYPE_MAX; sR++ )
        {
            // Marks every pair as not comparable before the rules are entered. A cell left at zero
            // would name type 0, which the lookup would accept as a real conversion.
            sTable.Pair( sL, sR, DTL_TYPE_MAX, DTL_TYPE_MAX );
        }
    }

    sTable.Same( T_BOOL, { T_BOOL } );
    sTable.Both( T_BOOL, CHARS, T_BOOL );

    for( stlUInt32 sInt : INTS )
    {
        sTable.Same( sInt, INTS );
        sTable.Same( sInt, { T_REAL, T_DBL } );
        // Against T_FLOAT and T_NUM the integer becomes T_NUM unless its keep flag is set, while
        // the right side stays as it is. A character operand becomes T_NUM either way.
        sTable.LeftKeeps( sInt, { T_FLOAT }, T_NUM, T_FLOAT );
        sTable.LeftKeeps( sInt, { T_NUM }, T_NUM, T_NUM );
        sTable.LeftKeeps( sInt, CHARS, T_NUM, T_NUM );
        sTable.Both( sInt, { T_IYM }, T_IYM );
        sTable.Both( sInt, { T_IDS }, T_IDS );
    }

    sTable.Same( T_REAL, INTS );
    sTable.Same( T_REAL, { T_REAL, T_DBL } );
    sTable.LeftKeeps( T_REAL, { T_FLOAT }, T_NUM, T_FLOAT );
    sTable.LeftKeeps( T_REAL, { T_NUM }, T_NUM, T_NUM );
    sTable.LeftKeeps( T_REAL, CHARS, T_NUM, T_NUM );

    sTable.Same( T_DBL, INTS );
    // Unlike T_REAL, T_DBL is never converted by a numeric or character partner, so the keep flags
    // make no difference to it. Character operands still become T_NUM, not T_DBL.
    sTable.Same( T_DBL, { T_REAL, T_DBL, T_FLOAT, T_NUM } );
    sTable.To( T_DBL, CHARS, T_DBL, T_NUM );

    for( stlUInt32 sNum : { T_FLOAT, T_NUM } )
    {
        sTable.RightKeeps( sNum, INTS, sNum, T_NUM );
        sTable.RightKeeps( sNum, { T_REAL }, sNum, T_NUM );
        sTable.Same( sNum, { T_DBL, T_FLOAT, T_NUM } );
        sTable.To( sNum, CHARS, sNum, T_NUM );
        sTable.Both( sNum, { T_IYM }, T_IYM );
        sTable.Both( sNum, { T_IDS }, T_IDS );
    }

    for( stlUInt32 sChar : CHARS )
    {
        // A character operand facing a binary one turns into a variable-length type, even against
        // T_BIN; DTL_TYPE_LONGVARCHAR takes T_LVBIN. The binary side keeps its type.
        stlUInt32 sBin = ( sChar == DTL_TYPE_LONGVARCHAR ) ? T_LVBIN : T_VBIN;

        sTable.Both( sChar, { T_BOOL }, T_BOOL );
        sTable.RightKeeps( sChar, INTS, T_NUM, T_NUM );
        sTable.RightKeeps( sChar, { T_REAL }, T_NUM, T_NUM );
        sTable.To( sChar, { T_DBL }, T_NUM, T_DBL );
        sTable.To( sChar, { T_FLOAT }, T_NUM, T_FLOAT );
        sTable.Both( sChar, { T_NUM }, T_NUM );
        sTable.Same( sChar, CHARS );
        sTable.To( sChar, { T_BIN }, sBin, T_BIN );
        sTable.To( sChar, { T_VBIN }, sBin, T_VBIN );
        sTable.To( sChar, { T_LVBIN }, sBin, T_LVBIN );
        // For these types the character operand adopts the type of the other side, so the
        // comparison follows that type's order and not the order of the text.
        for( stlUInt32 sR : { T_DATE, T_TIME, T_TS, T_TIMETZ, T_TSTZ, T_IYM, T_IDS, T_ROWID } )
        {
            sTable.Both( sChar, { sR }, sR );
        }
    }

    for( stlUInt32 sBin : BINS )
    {
        stlUInt32 sShort = ( sBin == T_LVBIN ) ? T_LVBIN : sBin;
        stlUInt32 sCharSide = ( sBin == T_BIN ) ? T_VBIN : sBin;

        // The right side comes out as T_VBIN for each of the three binary types, matching what the
        // character rows above choose for the opposite order.
        sTable.To( sBin, { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR }, sShort, ( sBin == T_LVBIN ) ? T_VBIN : sCharSide );
        sTable.To( sBin, { DTL_TYPE_LONGVARCHAR }, sShort, T_LVBIN );
        sTable.Same( sBin, BINS );
    }

    sTable.Both( T_DATE, CHARS, T_DATE );
    // T_DATE and T_TS compare directly, but T_TSTZ pulls both sides to its own type. T_DATE with
    // T_TIME gets no rule and stays not comparable.
    sTable.Same( T_DATE, { T_DATE, T_TS } );
    sTable.Both( T_DATE, { T_TSTZ }, T_TSTZ );

    sTable.Both( T_TIME, CHARS, T_TIME );
    sTable.Same( T_TIME, { T_TIME } );
    sTable.Both( T_TIME, { T_TIMETZ }, T_TIMETZ );

    sTable.Both( T_TS, CHARS, T_TS );
    sTable.Same( T_TS, { T_DATE, T_TS } );
    sTable.Both( T_TS, { T_TSTZ }, T_TSTZ );

    sTable.Both( T_TIMETZ, CHARS, T_TIMETZ );
    sTable.Both( T_TIMETZ, { T_TIME }, T_TIMETZ );
    sTable.Same( T_TIMETZ, { T_TIMETZ } );

    sTable.Both( T_TSTZ, CHARS, T_TSTZ );
    sTable.Both( T_TSTZ, { T_DATE, T_TS }, T_TSTZ );
    sTable.Same( T_TSTZ, { T_TSTZ } );

    // The two interval types have no rule for each other, so T_IYM against T_IDS is rejected in
    // both orders. INTS, T_FLOAT, T_NUM and character operands are converted to the interval.
    for( stlUInt32 sInterval : { T_IYM, T_IDS } )
    {
        sTable.Both( sInterval, INTS, sInterval );
        sTable.Both( sInterval, { T_FLOAT, T_NUM }, sInterval );
        sTable.Both( sInterval, CHARS, sInterval );
        sTable.Same( sInterval, { sInterval } );
    }

    sTable.Both( T_ROWID, CHARS, T_ROWID );
    sTable.Same( T_ROWID, { T_ROWID } );
    return sTable;
}

// Being constexpr, the table is ready before any code runs and does not depend on initialization
// order.
constexpr dtlCompArgTable gDtlCompArgTable = dtlMakeCompArgTable();

// An operand with both flags at 1 is looked up as DTL_TYPE_VARCHAR. Only the lookup sees this
// substitute; mType in the argument is unchanged.
stlUInt32 dtlOperandType( const dtlFuncArgInfo * aArg )
{
    return ( ( aArg->mUndetermined == 1 ) && ( aArg->mUndeterminedPropagate == 1 ) ) ?
        (stlUInt32)DTL_TYPE_VARCHAR : aArg->mType;
}

// The bound check lets error messages be built for DTL_TYPE_MAX and above, which would otherwise
// index past the name array.
const stlChar * dtlNameOf( stlUInt32 aType )
{
    return ( aType < DTL_TYPE_MAX ) ? dtlDataTypeName[aType] : "N/A";
}

// Returns STL_FAILURE itself so that callers can report and leave in one statement.
stlStatus dtlPushNotComparable( stlUInt32 aLeft, stlUInt32 aRight, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_COMPARISON_NOT_APPLICABLE, NULL, aErrorStack,
                  dtlNameOf( aLeft ), dtlNameOf( aRight ) );
    return STL_FAILURE;
}

/* A converted operand: its own attributes when it keeps its type, the default ones otherwise. */
void dtlSetCompareOperand( const dtlFuncArgInfo * aArg, stlUInt32 aType, dtlFuncConvArgInfo * aConv )
{
    // Compares with the argument's real mType, not the looked-up substitute, so an operand
    // resolved as DTL_TYPE_VARCHAR from another type gets default attributes. aType must be below
    // DTL_TYPE_MAX, which the lookup guarantees.
    const dtlFuncDataTypeInfo * sFrom = ( aType == aArg->mType ) ? &aArg->mInfo : &gResultDataTypeDef[aType];

    aConv->mType = aType;
    aConv->mInfo.mPrecision = sFrom->mPrecision;
    aConv->mInfo.mScale = sFrom->mScale;
    aConv->mInfo.mStringLengthUnit = sFrom->mStringLengthUnit;
    aConv->mInfo.mIntervalIndicator = sFrom->mIntervalIndicator;
}

void dtlSetBooleanResult( dtlFuncInfo * aFuncInfo )
{
    const dtlFuncDataTypeInfo * sDef = &gResultDataTypeDef[DTL_TYPE_BOOLEAN];

    aFuncInfo->mResultType = DTL_TYPE_BOOLEAN;
    aFuncInfo->mResultInfo.mPrecision = sDef->mPrecision;
    aFuncInfo->mResultInfo.mScale = sDef->mScale;
    aFuncInfo->mResultInfo.mStringLengthUnit = sDef->mStringLengthUnit;
    aFuncInfo->mResultInfo.mIntervalIndicator = sDef->mIntervalIndicator;
}

// Looks up the conversion, confirms that a member exists for the converted types and the operator,
// then records the converted operands, the function id and a boolean result. mConvArgs is written
// only once both checks have passed.
stlStatus dtlGetFuncInfoCompare( stlInt32 aOperator, dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack )
{
    const dtlFuncArgInfo * sLeft = &aFuncInfo->mArgs[0];
    const dtlFuncArgInfo * sRight = &aFuncInfo->mArgs[1];
    const dtlCompArgType * sConv = NULL;
    stlUInt32              sL = dtlOperandType( sLeft );
    stlUInt32              sR = dtlOperandType( sRight );

    if( aFuncInfo->mArgCount != 2 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ARGUMENT_COUNT, NULL, aErrorStack );
        return STL_FAILURE;
    }
    STL_TRY( dtlGetCompareConversionInfo( sLeft->mKeepType, sRight->mKeepType, sL, sR, &sConv,
                                          aErrorStack ) == STL_SUCCESS );
    // A conversion alone is not enough: the slot for this operator must also be filled. The
    // message names the operands' original types, since the user never wrote the converted ones.
    if( dtlCompOperArg2FuncList[sConv->mLeftType][sConv->mRightType][aOperator] == NULL )
    {
        return dtlPushNotComparable( sLeft->mType, sRight->mType, aErrorStack );
    }

    dtlSetCompareOperand( sLeft, sConv->mLeftType, &aFuncInfo->mConvArgs[0] );
    dtlSetCompareOperand( sRight, sConv->mRightType, &aFuncInfo->mConvArgs[1] );
    // Must follow the two calls above, which set each interval indicator separately and would
    // overwrite what this call aligns.
    dtlSetCompareCastIntervalIndicator( aFuncInfo->mArgs, aFuncInfo->mConvArgs );

    // Packs the choice into one number that the getter takes apart again. Left 3, right 12 and
    // operator 2 give 31202; 31202 / 10000 is 3, 312 % 100 is 12 and 31202 % 100 is 2. Right type
    // and operator must stay below 100, or the digits run into each other.
    aFuncInfo->mFuncId = (stlInt32)( sConv->mLeftType * 10000 + sConv->mRightType * 100 ) + aOperator;
    dtlSetBooleanResult( aFuncInfo );
    aFuncInfo->mResultFlag = ( ( sLeft->mPropagate == 1 ) || ( sRight->mPropagate == 1 ) ) ? 1 : 0;
    aFuncInfo->mAmbiguous = 0;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtlGetFuncInfoNullTest( stlInt32 aFuncId, dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack )
{
    const dtlFuncArgInfo * sArg = &aFuncInfo->mArgs[0];
    dtlFuncConvArgInfo   * sConv = &aFuncInfo->mConvArgs[0];
    // Used only to index the default attributes, so a type outside the table borrows those of
    // DTL_TYPE_VARCHAR. The converted type below is still the argument's own, as a null test needs
    // no conversion.
    stlUInt32              sType = ( sArg->mType < DTL_TYPE_MAX ) ? sArg->mType : (stlUInt32)DTL_TYPE_VARCHAR;

    (void)aErrorStack;
    aFuncInfo->mFuncId = aFuncId;
    sConv->mType = sArg->mType;
    sConv->mInfo.mPrecision = gResultDataTypeDef[sType].mPrecision;
    sConv->mInfo.mScale = gResultDataTypeDef[sType].mScale;
    sConv->mInfo.mStringLengthUnit = gResultDataTypeDef[sType].mStringLengthUnit;
    sConv->mInfo.mIntervalIndicator = gResultDataTypeDef[sType].mIntervalIndicator;
    dtlSetBooleanResult( aFuncInfo );
    // Fixed at 0, whereas a comparison takes this flag from its operands.
    aFuncInfo->mResultFlag = 0;
    aFuncInfo->mAmbiguous = 0;
    return STL_SUCCESS;
}

void dtlSetBooleanValue( dtlDataValue * aResult, stlBool aValue )
{
    *(dtlBooleanType *)aResult->mValue = aValue ? DTL_BOOLEAN_TRUE : DTL_BOOLEAN_FALSE;
    // The length is part of the result: zero would make the boolean read as null. aResult->mValue
    // must already point to room for a dtlBooleanType.
    aResult->mLength = DTL_BOOLEAN_SIZE;
}

} // namespace

// Publishes the table under a name usable outside the unnamed namespace, by reference and so
// without a copy.
const dtlCompArgType ( &dtlCompOperArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX][2][2] = gDtlCompArgTable.mCells;

// The position is the function id: 0 for the null test and 1 for its negation, as passed to the
// resolution macro below. Reordering the entries would swap the two operators.
const dtlBuiltInFunc dtlCompOperArg1FuncList[2] = { dtlOperIsNull, dtlOperIsNotNull };

// On success aConvType points into the constant table, so the caller must not free it. On failure
// it is left untouched and an error has been pushed.
stlStatus dtlGetCompareConversionInfo( stlUInt8                aLeftKeepType,
                                       stlUInt8                aRightKeepType,
                                       dtlDataType             aLeftType,
                                       dtlDataType             aRightType,
                                       const dtlCompArgType ** aConvType,
                                       stlErrorStack         * aErrorStack )
{
    const dtlCompArgType * sEntry;

    if( ( aLeftType >= DTL_TYPE_MAX ) || ( aRightType >= DTL_TYPE_MAX ) )
    {
        return dtlPushNotComparable( aLeftType, aRightType, aErrorStack );
    }
    // Only a flag of exactly 1 means keep; any other value, such as 2, selects index 0 and cannot
    // run past the two-element dimensions.
    sEntry = &dtlCompOperArgType[aLeftType][aRightType][( aLeftKeepType == 1 ) ? 1 : 0][( aRightKeepType == 1 ) ? 1 : 0];
    if( ( sEntry->mLeftType == DTL_TYPE_MAX ) || ( sEntry->mRightType == DTL_TYPE_MAX ) )
    {
        return dtlPushNotComparable( aLeftType, aRightType, aErrorStack );
    }
    *aConvType = sEntry;
    return STL_SUCCESS;
}

/* An interval compared with a non-interval compares under the interval's own indicator on both sides. */
void dtlSetCompareCastIntervalIndicator( const dtlFuncArgInfo * aArgs, dtlFuncConvArgInfo * aConvArgs )
{
    // Acts only when both operands were converted to the same interval type; every other
    // comparison leaves here with its indicators unchanged.
    stlUInt32 sType = aConvArgs[0].mType;

    if( ( sType != aConvArgs[1].mType ) || ( ( sType != T_IYM ) && ( sType != T_IDS ) ) )
    {
        return;
    }
    if( aArgs[0].mType == sType )
    {
        // If both operands were intervals from the start, each keeps the indicator it came with.
        if( aArgs[1].mType != sType )
        {
            aConvArgs[0].mInfo.mIntervalIndicator = aArgs[0].mInfo.mIntervalIndicator;
            aConvArgs[1].mInfo.mIntervalIndicator = aArgs[0].mInfo.mIntervalIndicator;
        }
    }
    else if( ( aArgs[0].mType != T_IYM ) && ( aArgs[0].mType != T_IDS ) &&
             ( ( aArgs[1].mType == T_IYM ) || ( aArgs[1].mType == T_IDS ) ) )
    {
        aConvArgs[0].mInfo.mIntervalIndicator = aArgs[1].mInfo.mIntervalIndicator;
        aConvArgs[1].mInfo.mIntervalIndicator = aArgs[1].mInfo.mIntervalIndicator;
    }
}

// Makes the resolver and the getter for one operator. The id already carries the operator, so the
// getters share the same lookup and differ in name only. An id must come from
// dtlGetFuncInfoCompare, which has checked that the slot is filled; the getter checks nothing.
#define DTL_DEFINE_COMPARE_RESOLUTION( aWord, aOperator )                                      \
    DTL_DECLARE_FUNC_INFO( dtlGetFuncInfo##aWord )                                             \
    {                                                                                          \
        (void)aArg1;                                                                   \
        (void)aArg2;                                                                   \
        return dtlGetFuncInfoCompare( aOperator, aFuncInfo, aErrorStack );                     \
    }                                                                                          \
    DTL_DECLARE_FUNC_PTR( dtlGetFuncPtr##aWord )                                               \
    {                                                                                          \
        (void)aErrorStack;                                                             \
        *aFunc = dtlCompOperArg2FuncList[aFuncId / 10000][( aFuncId / 100 ) % 100][aFuncId % 100]; \
        return STL_SUCCESS;                                                                    \
    }

// The operator constant becomes both the last index of the function table and the low digits of
// the id, so its value has to match the order in which that table is filled.
DTL_DEFINE_COMPARE_RESOLUTION( IsEqual, DTL_COMP_OPER_EQUAL )
DTL_DEFINE_COMPARE_RESOLUTION( IsNotEqual, DTL_COMP_OPER_NOT_EQUAL )
DTL_DEFINE_COMPARE_RESOLUTION( IsLessThan, DTL_COMP_OPER_LESS_THAN )
DTL_DEFINE_COMPARE_RESOLUTION( IsLessThanEqual, DTL_COMP_OPER_LESS_THAN_EQUAL )
DTL_DEFINE_COMPARE_RESOLUTION( IsGreaterThan, DTL_COMP_OPER_GREATER_THAN )
DTL_DEFINE_COMPARE_RESOLUTION( IsGreaterThanEqual, DTL_COMP_OPER_GREATER_THAN_EQUAL )

#define DTL_DEFINE_NULL_RESOLUTION( aWord, aId )                                               \
    DTL_DECLARE_FUNC_INFO( dtlGetFuncInfo##aWord )                                             \
    {                                                                                          \
        (void)aArg1;                                                                   \
        (void)aArg2;                                                                   \
        return dtlGetFuncInfoNullTest( aId, aFuncInfo, aErrorStack );                          \
    }                                                                                          \
    DTL_DECLARE_FUNC_PTR( dtlGetFuncPtr##aWord )                                               \
    {                                                                                          \
        (void)aErrorStack;                                                             \
        *aFunc = dtlCompOperArg1FuncList[aFuncId];                                             \
        return STL_SUCCESS;                                                                    \
    }

DTL_DEFINE_NULL_RESOLUTION( IsNull, 0 )
DTL_DEFINE_NULL_RESOLUTION( IsNotNull, 1 )

DTL_DECLARE_BUILT_IN( dtlOperIsNull )
{
    (void)aArgumentCount;
    (void)aArgumentAttrs;
    (void)aVectorFunc;
    (void)aVectorArg;
    (void)aErrorStack;
    // Null is told by length alone, so the value is not read and any operand of length 0 counts as
    // null. The answer itself is always true or false.
    dtlSetBooleanValue( aResult, ( aArguments[0]->mLength == 0 ) ? STL_TRUE : STL_FALSE );
    return STL_SUCCESS;
}

DTL_DECLARE_BUILT_IN( dtlOperIsNotNull )
{
    (void)aArgumentCount;
    (void)aArgumentAttrs;
    (void)aVectorFunc;
    (void)aVectorArg;
    (void)aErrorStack;
    dtlSetBooleanValue( aResult, ( aArguments[0]->mLength != 0 ) ? STL_TRUE : STL_FALSE );
    return STL_SUCCESS;
}
