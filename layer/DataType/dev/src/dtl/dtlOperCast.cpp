/*
 * dtlOperCast.cpp: CAST resolution: the table of cast built-ins, the rule
 * that decides whether a cast applies, the resolution and the getter, and
 * the exported table of casts that lose no data.
 */
#include <dtc.h>

namespace
{

// Wraps the array in a struct because a C++ function cannot return a bare array; dtlMakeCastTable
// can fill one and return it by value.
struct dtlCastTable
{
    // Indexed [source][target]. A null cell means that there is no such cast, which is what
    // dtlIsApplicableCast tests.
    dtlBuiltInFunc mCells[DTL_TYPE_MAX][DTL_TYPE_MAX];
};

// Pastes the word onto dtcCast to name the built-in and stores it. It expects a local called
// sTable where it expands and brings its own semicolon.
#define DTL_CAST_CELL( aSource, aTarget, aWord )  sTable.mCells[aSource][aTarget] = dtcCast##aWord;

constexpr dtlCastTable dtlMakeCastTable()
{
    // The empty braces set each cell to null, so a type pair that the list leaves out stays
    // without a cast.
    dtlCastTable sTable{};

    // Both callbacks are the same macro, so an entry fills its cell whichever of the two the list
    // uses for it.
    DTC_CAST_CELLS( DTL_CAST_CELL, DTL_CAST_CELL )
    return sTable;
}

// Built at compile time, so the table is complete before any start-up code can read it.
constexpr dtlCastTable gDtlCastTable = dtlMakeCastTable();

struct dtlNoLossTable
{
    // Indexed [source][target]; 1 marks a cast that loses no data, 0 the rest. The rule in
    // dtlIsApplicableCast does not consult these marks.
    stlUInt8 mCells[DTL_TYPE_MAX][DTL_TYPE_MAX];

    // Marks the cross product of the two lists: three sources and three targets set nine cells. It
    // only ever writes 1, so calls add up, may overlap and can stand in any order.
    constexpr void Set( std::initializer_list<stlUInt32> aSources, std::initializer_list<stlUInt32> aTargets )
    {
        for( stlUInt32 sSource : aSources )
        {
            for( stlUInt32 sTarget : aTargets )
            {
                mCells[sSource][sTarget] = 1;
            }
        }
    }
};

constexpr dtlNoLossTable dtlMakeNoLossTable()
{
    dtlNoLossTable sTable{};

    sTable.Set( { DTL_TYPE_BOOLEAN }, { DTL_TYPE_BOOLEAN } );
    // Of the integer types only SMALLINT is marked towards the two interval types; the INTEGER and
    // BIGINT rows stop at the numeric types.
    sTable.Set( { DTL_TYPE_NATIVE_SMALLINT }, { DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER,
                                                DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_FLOAT, DTL_TYPE_NUMBER,
                                                DTL_TYPE_DECIMAL, DTL_TYPE_INTERVAL_YEAR_TO_MONTH,
                                                DTL_TYPE_INTERVAL_DAY_TO_SECOND } );
    sTable.Set( { DTL_TYPE_NATIVE_INTEGER }, { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_FLOAT,
                                               DTL_TYPE_NUMBER, DTL_TYPE_DECIMAL } );
    sTable.Set( { DTL_TYPE_NATIVE_BIGINT }, { DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_FLOAT, DTL_TYPE_NUMBER,
                                              DTL_TYPE_DECIMAL } );
    sTable.Set( { DTL_TYPE_NATIVE_REAL }, { DTL_TYPE_NATIVE_REAL, DTL_TYPE_FLOAT, DTL_TYPE_NUMBER,
                                            DTL_TYPE_DECIMAL } );
    sTable.Set( { DTL_TYPE_NATIVE_DOUBLE }, { DTL_TYPE_NATIVE_DOUBLE } );
    sTable.Set( { DTL_TYPE_FLOAT, DTL_TYPE_NUMBER, DTL_TYPE_DECIMAL },
                { DTL_TYPE_FLOAT, DTL_TYPE_NUMBER, DTL_TYPE_DECIMAL } );
    // This call and the next two form a ladder: CHAR is marked for all three character types,
    // VARCHAR for itself and LONGVARCHAR, LONGVARCHAR for itself alone. The binary types follow
    // the same pattern.
    sTable.Set( { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR },
                { DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_FLOAT, DTL_TYPE_NUMBER, DTL_TYPE_DECIMAL,
                  DTL_TYPE_LONGVARCHAR } );
    sTable.Set( { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR }, { DTL_TYPE_VARCHAR } );
    sTable.Set( { DTL_TYPE_CHAR }, { DTL_TYPE_CHAR } );
    sTable.Set( { DTL_TYPE_BINARY }, { DTL_TYPE_BINARY } );
    sTable.Set( { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY }, { DTL_TYPE_VARBINARY } );
    sTable.Set( { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY }, { DTL_TYPE_LONGVARBINARY } );
    sTable.Set( { DTL_TYPE_DATE }, { DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE } );
    sTable.Set( { DTL_TYPE_TIME, DTL_TYPE_TIME_WITH_TIME_ZONE },
                { DTL_TYPE_TIME, DTL_TYPE_TIMESTAMP, DTL_TYPE_TIME_WITH_TIME_ZONE,
                  DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE } );
    sTable.Set( { DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE },
                { DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE } );
    sTable.Set( { DTL_TYPE_INTERVAL_YEAR_TO_MONTH }, { DTL_TYPE_INTERVAL_YEAR_TO_MONTH } );
    sTable.Set( { DTL_TYPE_INTERVAL_DAY_TO_SECOND }, { DTL_TYPE_INTERVAL_DAY_TO_SECOND } );
    sTable.Set( { DTL_TYPE_ROWID }, { DTL_TYPE_ROWID } );
    return sTable;
}

constexpr dtlNoLossTable gDtlNoLossTable = dtlMakeNoLossTable();

stlBool dtlIsNumberGroup( dtlDataType aType )
{
    // The range test comes first so that an out-of-range type answers false without indexing
    // dtlDataTypeGroup.
    return ( ( aType < DTL_TYPE_MAX ) && ( ( dtlDataTypeGroup[aType] == 1 ) || ( dtlDataTypeGroup[aType] == 2 ) ) ) ?
        STL_TRUE : STL_FALSE;
}

/* A number casts to or from an interval of a single field only. */
stlBool dtlIsSingleFieldOf( dtlDataType aIntervalType, dtlIntervalIndicator aIndicator )
{
    if( aIntervalType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
    {
        return ( ( aIndicator == DTL_INTERVAL_INDICATOR_YEAR ) || ( aIndicator == DTL_INTERVAL_INDICATOR_MONTH ) ) ?
            STL_TRUE : STL_FALSE;
    }
    if( aIntervalType == DTL_TYPE_INTERVAL_DAY_TO_SECOND )
    {
        // The range test relies on the single-field indicators from DAY to SECOND being
        // consecutive in the enumeration; an indicator inserted between them would be accepted
        // too.
        return ( ( aIndicator >= DTL_INTERVAL_INDICATOR_DAY ) && ( aIndicator <= DTL_INTERVAL_INDICATOR_SECOND ) ) ?
            STL_TRUE : STL_FALSE;
    }
    // For a type that is not an interval the indicator has no say, so a cast between two numbers
    // passes here.
    return STL_TRUE;
}

} // namespace

const dtlBuiltInFunc ( &dtlCastFunctionList )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlCastTable.mCells;
const stlUInt8 ( &dtlIsNoDataLossForCast )[DTL_TYPE_MAX][DTL_TYPE_MAX] = gDtlNoLossTable.mCells;

// Needs a filled cell first, then adds the single-field rule when one side is a number. A number
// cast to INTERVAL_YEAR_TO_MONTH passes with the indicator MONTH and fails with one that spans
// both fields.
stlBool dtlIsApplicableCast( dtlDataType          aSourceType,
                             dtlIntervalIndicator aSourceIndicator,
                             dtlDataType          aTargetType,
                             dtlIntervalIndicator aTargetIndicator )
{
    // Both range tests must precede the lookup, since the types index the table directly.
    if( ( aSourceType >= DTL_TYPE_MAX ) || ( aTargetType >= DTL_TYPE_MAX ) ||
        ( dtlCastFunctionList[aSourceType][aTargetType] == NULL ) )
    {
        return STL_FALSE;
    }
    if( dtlIsNumberGroup( aSourceType ) )
    {
        return dtlIsSingleFieldOf( aTargetType, aTargetIndicator );
    }
    if( dtlIsNumberGroup( aTargetType ) )
    {
        return dtlIsSingleFieldOf( aSourceType, aSourceIndicator );
    }
    // With no number on either side the filled cell is enough; the indicators of two intervals are
    // not compared.
    return STL_TRUE;
}

// Argument 0 is the value and argument 1 stands for the target: only its type and attributes are
// read, and they become those of the result.
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoCast )
{
    const dtlFuncArgInfo * sValue = &aFuncInfo->mArgs[0];
    const dtlFuncArgInfo * sTarget = &aFuncInfo->mArgs[1];
    dtlFuncConvArgInfo   * sConv = &aFuncInfo->mConvArgs[0];
    stlBool                sUndetermined;

    (void)aArg1;
    (void)aArg2;

    if( aFuncInfo->mArgCount != 2 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_ARGUMENT_COUNT, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // Both flags are needed; a value that is undetermined but does not propagate still goes
    // through the applicability test.
    sUndetermined = ( ( sValue->mUndetermined == 1 ) && ( sValue->mUndeterminedPropagate == 1 ) ) ?
        STL_TRUE : STL_FALSE;
    /* an undetermined value has no checked type, but its id still selects the built-in */
    if( ( sTarget->mType >= DTL_TYPE_MAX ) || ( sValue->mType >= DTL_TYPE_MAX ) ||
        ( ( sUndetermined == STL_FALSE ) &&
          ( dtlIsApplicableCast( sValue->mType, sValue->mInfo.mIntervalIndicator, sTarget->mType,
                                 sTarget->mInfo.mIntervalIndicator ) == STL_FALSE ) ) )
    {
        // Either type may be the one out of range, so each name is looked up only after its own
        // check.
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrorStack,
                      ( sValue->mType < DTL_TYPE_MAX ) ? dtlDataTypeName[sValue->mType] : "N/A",
                      ( sTarget->mType < DTL_TYPE_MAX ) ? dtlDataTypeName[sTarget->mType] : "N/A" );
        return STL_FAILURE;
    }

    // The conversion entry repeats the value's own type and attributes, which leaves the change of
    // type to the built-in selected by mFuncId.
    sConv->mType = sValue->mType;
    sConv->mInfo.mPrecision = sValue->mInfo.mPrecision;
    sConv->mInfo.mScale = sValue->mInfo.mScale;
    sConv->mInfo.mStringLengthUnit = sValue->mInfo.mStringLengthUnit;
    sConv->mInfo.mIntervalIndicator = sValue->mInfo.mIntervalIndicator;

    // Packs both types into one id that dtlGetFuncPtrCast splits again: source 3 and target 12
    // give 312, then 312 / 100 = 3 and 312 % 100 = 12. This holds only while type numbers stay
    // below 100.
    aFuncInfo->mFuncId = (stlInt32)( sValue->mType * 100 + sTarget->mType );
    aFuncInfo->mResultType = (stlInt32)sTarget->mType;
    aFuncInfo->mResultInfo.mPrecision = sTarget->mInfo.mPrecision;
    aFuncInfo->mResultInfo.mScale = sTarget->mInfo.mScale;
    aFuncInfo->mResultInfo.mStringLengthUnit = sTarget->mInfo.mStringLengthUnit;
    aFuncInfo->mResultInfo.mIntervalIndicator = sTarget->mInfo.mIntervalIndicator;
    aFuncInfo->mResultFlag = sValue->mPropagate;
    aFuncInfo->mAmbiguous = 0;
    return STL_SUCCESS;
}

// Undoes the packing of dtlGetFuncInfoCast and reads the cell. The id is not checked here, so it
// has to come from that function, which has already tested both types against DTL_TYPE_MAX.
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrCast )
{
    (void)aErrorStack;
    *aFunc = dtlCastFunctionList[aFuncId / 100][aFuncId % 100];
    return STL_SUCCESS;
}
