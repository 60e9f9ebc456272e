/*
 * dtlFunction.h: the operator library's built-in call form and the records
 * and tables of function resolution.
 */
#ifndef _DTL_FUNCTION_H_
#define _DTL_FUNCTION_H_ 1

#include <dtlDef.h>

/* Also the width of mArgType in dtlFuncListEntry, so a signature row describes at most five
   arguments. Raising it widens the rows of the signature lists that use the record. */
#define DTL_FUNC_MAX_ARGUMENT_COUNT  5
/* Group numbers run from 0 to 15. The value 16 marks a type without a group and lies one past the
   end of an array of DTL_GROUP_MAX entries, so it has to be tested for before a group is used as
   an index. */
#define DTL_GROUP_MAX                16   /* also: no group */

/* Attributes a built-in reads of each argument. */
typedef struct dtlDataTypeAttr
{
    stlInt64             mPrecision;
    stlInt64             mScale;
    dtlStringLengthUnit  mStringLengthUnit;
    dtlIntervalIndicator mIntervalIndicator;
} dtlDataTypeAttr;

/*
 * Attributes of an argument or result as resolution sees them: those of
 * dtlDataTypeAttr, then the value buffer size and the longest text.
 */
typedef struct dtlFuncDataTypeInfo
{
    /* The first four fields repeat dtlDataTypeAttr in the same order and with the same types. Keep
       the two in step when either changes. */
    stlInt64             mPrecision;
    stlInt64             mScale;
    dtlStringLengthUnit  mStringLengthUnit;
    dtlIntervalIndicator mIntervalIndicator;
    stlInt64             mBufferSize;
    stlInt64             mTextSize;
} dtlFuncDataTypeInfo;

/* Four stlInt64 fields take 32 bytes and the two indicator fields 4 bytes each, which gives 40
   with no padding. A field that is added or widened stops the build here. */
static_assert( sizeof( dtlFuncDataTypeInfo ) == 40 );

/* The single signature shared by the built-ins is what lets one table hold pointers to them.
   aArguments is an array of pointers, while aArgumentAttrs is a flat array of records. The
   attribute array is not limited to value arguments: a cast reads its source from aArguments[0]
   but the attributes of its target from aArgumentAttrs[1]. */
typedef stlStatus (*dtlBuiltInFunc)( stlInt32          aArgumentCount,
                                     dtlDataValue   ** aArguments,
                                     dtlDataValue    * aResult,
                                     dtlDataTypeAttr * aArgumentAttrs,
                                     dtlFuncVector   * aVectorFunc,
                                     void            * aVectorArg,
                                     stlErrorStack   * aErrorStack );

/* One argument as the caller describes it before resolution. The type and attributes to convert it
   to go into a separate dtlFuncConvArgInfo, so the original description stays available. */
typedef struct dtlFuncArgInfo
{
    /* The comparison table dtlCompOperArgType has a dimension of size 2 for the keep-type flag of
       each operand, so 0 and 1 are the values it can be indexed with. */
    stlUInt8             mKeepType;
    stlUInt8             mPropagate;
    stlUInt8             mUndetermined;
    stlUInt8             mUndeterminedPropagate;
    stlUInt32            mType;
    dtlFuncDataTypeInfo  mInfo;
} dtlFuncArgInfo;

/* Type and attributes only, without the flags of dtlFuncArgInfo. Because the two records differ in
   size and layout, an argument has to be carried over field by field, not by a block copy. */
typedef struct dtlFuncConvArgInfo
{
    stlUInt32            mType;
    dtlFuncDataTypeInfo  mInfo;
} dtlFuncConvArgInfo;

/* The record that the dtlGetFuncInfo functions receive. Resolution works in two stages: a
   dtlGetFuncInfo function works on this record, then the dtlGetFuncPtr function of the same family
   turns a function id into a callable pointer. */
typedef struct dtlFuncInfo
{
    stlInt32             mArgCount;
    /* Held by pointer, as is mConvArgs, so a plain copy of the record shares both arrays with the
       original. */
    dtlFuncArgInfo     * mArgs;
    dtlFuncConvArgInfo * mConvArgs;
    /* An id has meaning only within its own family. A cast id, for example, is computed from two
       type numbers, so passing it to the dtlGetFuncPtr function of another family would select
       something unrelated. */
    stlInt32             mFuncId;
    stlUInt8             mResultFlag;
    stlUInt8             mAmbiguous;
    stlInt32             mResultType;
    dtlFuncDataTypeInfo  mResultInfo;
} dtlFuncInfo;

/* A signature row; a list ends with a row whose mFunc is NULL. */
typedef struct dtlFuncListEntry
{
    dtlBuiltInFunc mFunc;
    /* The row has no argument count of its own. A signature with fewer than five arguments still
       has all five slots, so a reader must learn from elsewhere how many of them count. */
    stlUInt32      mArgType[DTL_FUNC_MAX_ARGUMENT_COUNT];
    stlUInt32      mResultType;
} dtlFuncListEntry;

/*
 * Comparison built-ins: [left type][right type][operator], the operator
 * deciding left op right.  Unfilled slots are NULL.
 */
#define DTL_COMP_OPER_EQUAL               0
#define DTL_COMP_OPER_NOT_EQUAL           1
#define DTL_COMP_OPER_LESS_THAN           2
#define DTL_COMP_OPER_LESS_THAN_EQUAL     3
#define DTL_COMP_OPER_GREATER_THAN        4
#define DTL_COMP_OPER_GREATER_THAN_EQUAL  5
/* One more than the highest operator index, and the size of the last dimension of
   dtlCompOperArg2FuncList. A new operator needs the next index, a larger count here and a slot for
   every type pair. */
#define DTL_COMP_OPER_COUNT               6

/* A reference to an array, so indexing and sizeof behave as on the array itself. The order of the
   types matters: [CHAR][VARCHAR][2] decides whether a CHAR on the left is less than a VARCHAR on
   the right. */
extern const dtlBuiltInFunc ( &dtlCompOperArg2FuncList )[DTL_TYPE_MAX][DTL_TYPE_MAX][DTL_COMP_OPER_COUNT];

/* Maps a type number to its group. An entry may be DTL_GROUP_MAX, which must not be carried on as
   an index into the group tables below. */
extern const stlInt32            dtlDataTypeGroup[DTL_TYPE_MAX];
/* The opposite direction, from a group to one type that stands for it. Several types can share a
   group, so going from type to group and back need not return the starting type. */
extern const stlInt32            dtlGroupRepresentType[DTL_GROUP_MAX];
/* Rows are the 16 groups, but there are 18 columns: columns 16 and 17 lie beyond the group
   numbers, so a loop over groups does not visit the whole row. */
extern const stlInt32            dtlFuncArgGroupCast[DTL_GROUP_MAX][DTL_GROUP_MAX + 2];
extern const dtlFuncDataTypeInfo gResultDataTypeDef[DTL_TYPE_MAX];

/* No row count is passed for aFuncList, so its end can be found only by the closing row with a
   NULL mFunc. A list without that row would be read past its end. */
stlStatus dtlGetFuncInfoCommon( const stlChar          * aCheckArgs,
                                const dtlFuncListEntry * aFuncList,
                                dtlFuncInfo            * aFuncInfo,
                                stlErrorStack          * aErrorStack );
stlStatus dtlGetFuncInfoCommonWithIgnoreType( const stlChar          * aCheckArgs,
                                              const dtlFuncListEntry * aFuncList,
                                              dtlFuncInfo            * aFuncInfo,
                                              stlErrorStack          * aErrorStack );

/*
 * Conversion groups, interval indicators and the filler built-in.
 */
extern const stlInt32 ( &dtlConversionGroup )[DTL_GROUP_MAX][DTL_GROUP_MAX];
extern const stlInt32 ( &dtlIntervalIndicatorContainArgIndicator )[DTL_INTERVAL_INDICATOR_MAX][DTL_INTERVAL_INDICATOR_MAX];

/* aGroup is an input here and an output of dtlGetDataTypesConversionInfo, which takes the same
   kind of type list, so the group is obtained there first. */
stlStatus dtlSetFuncArgDataTypeInfo( const stlUInt32 * aTypes,
                                     stlInt32          aCount,
                                     stlInt32          aGroup,
                                     stlUInt32       * aResultTypes,
                                     stlErrorStack   * aErrorStack );
/* aResultType is a pointer to const and therefore an input in spite of its name. The output goes
   to aConvInfos. */
stlStatus dtlSetIntervalTypeIndicator( const dtlFuncDataTypeInfo * aInfos,
                                       stlInt32                    aCount,
                                       dtlFuncDataTypeInfo       * aConvInfos,
                                       const stlInt32            * aResultType,
                                       stlErrorStack             * aErrorStack );
stlStatus dtlGetIntervalTypeIndicator( const dtlFuncDataTypeInfo * aInfos,
                                       stlInt32                    aCount,
                                       stlInt32                  * aIndicator,
                                       stlErrorStack             * aErrorStack );
stlStatus dtlGetDataTypesConversionInfo( const stlUInt32 * aTypes,
                                         stlInt32          aCount,
                                         stlInt32        * aGroup,
                                         stlErrorStack   * aErrorStack );

/* Takes no aArg1 and aArg2, so its type differs from that of the functions declared with
   DTL_DECLARE_FUNC_INFO and it cannot share a pointer table with them. */
stlStatus dtlGetFuncInfoInvalid( dtlFuncInfo * aFuncInfo, stlErrorStack * aErrorStack );
stlStatus dtlGetFuncPtrInvalid( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack );
/* Has the exact form of dtlBuiltInFunc, so it can stand in a slot where a real built-in would
   otherwise be. */
stlStatus dtlInvalidFunc( stlInt32          aArgumentCount,
                          dtlDataValue   ** aArguments,
                          dtlDataValue    * aResult,
                          dtlDataTypeAttr * aArgumentAttrs,
                          dtlFuncVector   * aVectorFunc,
                          void            * aVectorArg,
                          stlErrorStack   * aErrorStack );

/* Format compilers by signature row, and the TO_CHAR compiler by value type. */
extern const dtlBuiltInFunc gDtlToCharFormatFunc[DTL_TYPE_MAX];

stlStatus dtlGetFuncPtrToDateTimeFormat( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack );
stlStatus dtlGetFuncPtrToNumberFormat( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack );
/* TO_CHAR takes two steps: this call turns the value type into an index, and
   dtlGetFuncPtrToCharFormat turns that index into the function. The index is not a type number and
   should not be used as one. */
stlStatus dtlGetFuncPtrIdxToCharFormat( dtlDataType aType, stlInt32 * aIndex, stlErrorStack * aErrorStack );
stlStatus dtlGetFuncPtrToCharFormat( stlInt32 aIndex, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack );

/*
 * Comparison and IS NULL resolution.
 */
typedef struct dtlCompArgType
{
    /* The halves are separate because the two operands need not be converted to the same type.
       Check both for 25 before using them as indexes into a table by type. */
    stlUInt32 mLeftType;
    stlUInt32 mRightType;
} dtlCompArgType;

/* [left type][right type][left keeps its type][right keeps its type]; 25 in either half: not comparable. */
extern const dtlCompArgType ( &dtlCompOperArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX][2][2];
extern const dtlBuiltInFunc dtlCompOperArg1FuncList[2];

/* Expands to a function header without a semicolon, so it can declare a function or open its
   definition. The two void pointers carry no type, so the compiler cannot notice a wrong argument. */
#define DTL_DECLARE_FUNC_INFO( aName ) \
    stlStatus aName( dtlFuncInfo * aFuncInfo, void * aArg1, void * aArg2, stlErrorStack * aErrorStack )
#define DTL_DECLARE_FUNC_PTR( aName ) \
    stlStatus aName( stlInt32 aFuncId, dtlBuiltInFunc * aFunc, stlErrorStack * aErrorStack )

DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsNull );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsNotNull );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsNull );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsNotNull );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsEqual );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsNotEqual );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsLessThan );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsLessThanEqual );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsGreaterThan );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoIsGreaterThanEqual );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsEqual );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsNotEqual );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsLessThan );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsLessThanEqual );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsGreaterThan );
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrIsGreaterThanEqual );

stlStatus dtlOperIsNull( stlInt32 aArgumentCount, dtlDataValue ** aArguments, dtlDataValue * aResult,
                         dtlDataTypeAttr * aArgumentAttrs, dtlFuncVector * aVectorFunc, void * aVectorArg,
                         stlErrorStack * aErrorStack );
stlStatus dtlOperIsNotNull( stlInt32 aArgumentCount, dtlDataValue ** aArguments, dtlDataValue * aResult,
                            dtlDataTypeAttr * aArgumentAttrs, dtlFuncVector * aVectorFunc, void * aVectorArg,
                            stlErrorStack * aErrorStack );

/* The result is a pointer to a const pair, not a filled copy, so the caller reads it through
   *aConvType and must not change it. */
stlStatus dtlGetCompareConversionInfo( stlUInt8                aLeftKeepType,
                                       stlUInt8                aRightKeepType,
                                       dtlDataType             aLeftType,
                                       dtlDataType             aRightType,
                                       const dtlCompArgType ** aConvType,
                                       stlErrorStack         * aErrorStack );
/* No count is passed and no status returned: both arrays are taken to hold the two operands of a
   comparison, and a problem cannot be reported from here. */
void dtlSetCompareCastIntervalIndicator( const dtlFuncArgInfo * aArgs, dtlFuncConvArgInfo * aConvArgs );

/*
 * Casts: built-ins by [source type][target type]; a cast id is source x 100 + target.
 */
extern const dtlBuiltInFunc ( &dtlCastFunctionList )[DTL_TYPE_MAX][DTL_TYPE_MAX];
/* Source comes first, and the direction matters: every SMALLINT fits a BIGINT, but a BIGINT such
   as 40000 does not fit a SMALLINT, whose largest value is 32767. */
extern const stlUInt8 ( &dtlIsNoDataLossForCast )[DTL_TYPE_MAX][DTL_TYPE_MAX];

stlBool dtlIsApplicableCast( dtlDataType          aSourceType,
                             dtlIntervalIndicator aSourceIndicator,
                             dtlDataType          aTargetType,
                             dtlIntervalIndicator aTargetIndicator );
DTL_DECLARE_FUNC_INFO( dtlGetFuncInfoCast );
/* Splits the id that dtlGetFuncInfoCast works with. For source 3 and target 12 the id is 3 x 100 +
   12 = 312; dividing by 100 gives back 3 and the remainder is 12. This holds only while type
   numbers stay below 100. */
DTL_DECLARE_FUNC_PTR( dtlGetFuncPtrCast );

/*
 * Result-type combination.
 */
extern const stlUInt32 ( &dtlComparisonResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX];
/* The combination tables here have the same element type and dimensions, so using one in place of
   another compiles without complaint and merely yields a different type. */
extern const stlUInt32 ( &dtlResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX];
extern const stlUInt32 ( &dtlConditionalFuncResultTypeCombination )[DTL_TYPE_MAX][DTL_TYPE_MAX];
extern const stlUInt32 ( &dtlComparisonFuncArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX];
extern const stlUInt32 ( &dtlConditionalFuncCompareArgType )[DTL_TYPE_MAX][DTL_TYPE_MAX];

stlBool   dtlCheckKeyCompareType( dtlDataType aType );
stlStatus dtlGetComparisonResultTypeCombination( dtlDataType                 aFirstType,
                                                 const dtlFuncDataTypeInfo * aFirstInfo,
                                                 dtlDataType                 aSecondType,
                                                 const dtlFuncDataTypeInfo * aSecondInfo,
                                                 dtlDataType               * aResultType,
                                                 dtlFuncDataTypeInfo       * aResultInfo,
                                                 stlInt32                  * aRadix,
                                                 stlErrorStack             * aErrorStack );
/* Has the same parameters as dtlGetComparisonResultTypeCombination and combines exactly two types.
   dtlGetResultTypeForResultTypeCombinationFunc is the form for an argument list of any length. */
stlStatus dtlGetResultTypeCombination( dtlDataType                 aFirstType,
                                       const dtlFuncDataTypeInfo * aFirstInfo,
                                       dtlDataType                 aSecondType,
                                       const dtlFuncDataTypeInfo * aSecondInfo,
                                       dtlDataType               * aResultType,
                                       dtlFuncDataTypeInfo       * aResultInfo,
                                       stlInt32                  * aRadix,
                                       stlErrorStack             * aErrorStack );
stlStatus dtlGetResultTypeForResultTypeCombinationFunc( stlInt32               aArgCount,
                                                        const dtlFuncArgInfo * aArgs,
                                                        dtlDataType          * aResultType,
                                                        dtlFuncDataTypeInfo  * aResultInfo,
                                                        stlUInt8             * aPropagate,
                                                        stlUInt8             * aUndetermined,
                                                        stlErrorStack        * aErrorStack );
/* The results come first here, whereas the pairwise functions above take them after the inputs. It
   returns nothing and has no error stack, so a caller cannot learn of a failure from it. */
void      dtlConditionalFuncResultType( dtlDataType               * aResultType,
                                        dtlFuncDataTypeInfo       * aResultInfo,
                                        dtlDataType                 aFirstType,
                                        const dtlFuncDataTypeInfo * aFirstInfo,
                                        dtlDataType                 aSecondType,
                                        const dtlFuncDataTypeInfo * aSecondInfo );
stlStatus dtlGetResultTypeForConditionalFunc( stlInt32               aArgCount,
                                              const dtlFuncArgInfo * aArgs,
                                              dtlDataType          * aResultType,
                                              dtlFuncDataTypeInfo  * aResultInfo,
                                              stlUInt8             * aPropagate,
                                              stlUInt8             * aUndetermined,
                                              stlErrorStack        * aErrorStack );

#endif /* _DTL_FUNCTION_H_ */
