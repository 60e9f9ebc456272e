/*
 * dtlFunction.h: the operator library's built-in call form and the records
 * and tables of function resolution.
 */
#ifndef _DTL_FUNCTION_H_
#define _DTL_FUNCTION_H_ 1

#include <dtlDef.h>

#define DTL_FUNC_MAX_ARGUMENT_COUNT  5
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
    stlInt64             mPrecision;
    stlInt64             mScale;
    dtlStringLengthUnit  mStringLengthUnit;
    dtlIntervalIndicator mIntervalIndicator;
    stlInt64             mBufferSize;
    stlInt64             mTextSize;
} dtlFuncDataTypeInfo;

static_assert( sizeof( dtlFuncDataTypeInfo ) == 40 );

typedef stlStatus (*dtlBuiltInFunc)( stlInt32          aArgumentCount,
                                     dtlDataValue   ** aArguments,
                                     dtlDataValue    * aResult,
                                     dtlDataTypeAttr * aArgumentAttrs,
                                     dtlFuncVector   * aVectorFunc,
                                     void            * aVectorArg,
                                     stlErrorStack   * aErrorStack );

typedef struct dtlFuncArgInfo
{
    stlUInt8             mKeepType;
    stlUInt8             mPropagate;
    stlUInt8             mUndetermined;
    stlUInt8             mUndeterminedPropagate;
    stlUInt32            mType;
    dtlFuncDataTypeInfo  mInfo;
} dtlFuncArgInfo;

typedef struct dtlFuncConvArgInfo
{
    stlUInt32            mType;
    dtlFuncDataTypeInfo  mInfo;
} dtlFuncConvArgInfo;

typedef struct dtlFuncInfo
{
    stlInt32             mArgCount;
    dtlFuncArgInfo     * mArgs;
    dtlFuncConvArgInfo * mConvArgs;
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
#define DTL_COMP_OPER_COUNT               6

extern const dtlBuiltInFunc ( &dtlCompOperArg2FuncList )[DTL_TYPE_MAX][DTL_TYPE_MAX][DTL_COMP_OPER_COUNT];

extern const stlInt32            dtlDataTypeGroup[DTL_TYPE_MAX];
extern const stlInt32            dtlGroupRepresentType[DTL_GROUP_MAX];
extern const stlInt32            dtlFuncArgGroupCast[DTL_GROUP_MAX][DTL_GROUP_MAX + 2];
extern const dtlFuncDataTypeInfo gResultDataTypeDef[DTL_TYPE_MAX];

stlStatus dtlGetFuncInfoCommon( const stlChar          * aCheckArgs,
                                const dtlFuncListEntry * aFuncList,
                                dtlFuncInfo            * aFuncInfo,
                                stlErrorStack          * aErrorStack );
stlStatus dtlGetFuncInfoCommonWithIgnoreType( const stlChar          * aCheckArgs,
                                              const dtlFuncListEntry * aFuncList,
                                              dtlFuncInfo            * aFuncInfo,
                                              stlErrorStack          * aErrorStack );

#endif /* _DTL_FUNCTION_H_ */
