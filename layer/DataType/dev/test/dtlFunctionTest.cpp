/*
 * dtlFunctionTest.cpp: function resolution: signature matching by type
 * group, converted arguments, result attributes, the tolerant matcher's
 * undetermined arguments and ambiguity, and the 12118 message.
 */
#include <cstring>
#include <dtd.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

stlStatus RowOne( stlInt32, dtlDataValue **, dtlDataValue *, dtlDataTypeAttr *, dtlFuncVector *, void *, stlErrorStack * )
{
    return STL_SUCCESS;
}

stlStatus RowTwo( stlInt32, dtlDataValue **, dtlDataValue *, dtlDataTypeAttr *, dtlFuncVector *, void *, stlErrorStack * )
{
    return STL_SUCCESS;
}

#define END_ROW  { NULL, { DTL_TYPE_MAX, 0, 0, 0, 0 }, DTL_TYPE_MAX }

/* A resolution record over up to five actual arguments. */
struct Call
{
    dtlFuncArgInfo     mArgs[5];
    dtlFuncConvArgInfo mConv[5];
    dtlFuncInfo        mInfo;

    Call( std::initializer_list<stlUInt32> aTypes )
    {
        memset( mArgs, 0, sizeof( mArgs ) );
        memset( mConv, 0x5A, sizeof( mConv ) );
        memset( &mInfo, 0, sizeof( mInfo ) );
        mInfo.mArgCount = 0;
        for( stlUInt32 sType : aTypes )
        {
            mArgs[mInfo.mArgCount].mType = sType;
            mArgs[mInfo.mArgCount].mInfo = gResultDataTypeDef[sType < DTL_TYPE_MAX ? sType : 0];
            mInfo.mArgCount++;
        }
        mInfo.mArgs = mArgs;
        mInfo.mConvArgs = mConv;
        mInfo.mResultFlag = 7;
        mInfo.mResultInfo.mBufferSize = 1234;
        mInfo.mResultInfo.mTextSize = 5678;
    }

    void Undetermined( stlInt32 aIndex )
    {
        mArgs[aIndex].mUndetermined = 1;
        mArgs[aIndex].mUndeterminedPropagate = 1;
        mArgs[aIndex].mType = DTL_TYPE_MAX;
    }
};

const stlChar CHECK_FIRST[5] = { 1, 0, 0, 0, 0 };
const stlChar CHECK_TWO[5] = { 1, 1, 0, 0, 0 };

TEST( FunctionResolutionTest, TheFirstRowWhoseGroupsAcceptTheArgumentsWins )
{
    const dtlFuncListEntry sList[] =
    {
        { RowOne, { DTL_TYPE_NUMBER, 0, 0, 0, 0 }, DTL_TYPE_NUMBER },
        { RowTwo, { DTL_TYPE_NATIVE_BIGINT, 0, 0, 0, 0 }, DTL_TYPE_NATIVE_BIGINT },
        END_ROW
    };
    Errors sErrors;

    /* BIGINT fits row 1 exactly, but row 0 (group 2 accepts group 1) comes first */
    Call sBigInt( { DTL_TYPE_NATIVE_BIGINT } );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sBigInt.mInfo, &sErrors ) );
    EXPECT_EQ( 0, sBigInt.mInfo.mFuncId );
    EXPECT_EQ( DTL_TYPE_NUMBER, sBigInt.mConv[0].mType );
    EXPECT_EQ( 38, sBigInt.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( DTL_TYPE_NUMBER, sBigInt.mInfo.mResultType );
    EXPECT_EQ( 38, sBigInt.mInfo.mResultInfo.mPrecision );
    /* the common matcher leaves the result's sizes and flag alone */
    EXPECT_EQ( 1234, sBigInt.mInfo.mResultInfo.mBufferSize );
    EXPECT_EQ( 5678, sBigInt.mInfo.mResultInfo.mTextSize );
    EXPECT_EQ( 7, sBigInt.mInfo.mResultFlag );
    EXPECT_EQ( 0, sBigInt.mInfo.mAmbiguous );

    /* no arguments: the first row */
    Call sNone( {} );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sNone.mInfo, &sErrors ) );
    EXPECT_EQ( 0, sNone.mInfo.mFuncId );

    /* DATE fits no row */
    Call sDate( { DTL_TYPE_DATE } );
    EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sDate.mInfo, &sErrors ) );
    EXPECT_EQ( 12118, sErrors.Code() );
    EXPECT_EQ( "inconsistent datatype of function parameters: DATE", sErrors.Message() );
}

TEST( FunctionResolutionTest, ConvertedArgumentsByMatcher )
{
    const dtlFuncListEntry sList[] =
    {
        { RowOne, { DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR, 0, 0, 0 }, DTL_TYPE_VARBINARY },
        END_ROW
    };
    Errors sErrors;

    /* INTEGER as VARCHAR: the length of its longest text, or VARCHAR's defaults */
    Call sCommon( { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_DOUBLE } );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sCommon.mInfo, &sErrors ) );
    EXPECT_EQ( DTL_TYPE_VARCHAR, sCommon.mConv[0].mType );
    EXPECT_EQ( 11, sCommon.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( DTL_STRING_LENGTH_UNIT_CHARACTERS, sCommon.mConv[0].mInfo.mStringLengthUnit );
    /* an unchecked argument converts too; LONG VARCHAR becomes VARCHAR here */
    EXPECT_EQ( DTL_TYPE_VARCHAR, sCommon.mConv[1].mType );
    EXPECT_EQ( 22, sCommon.mConv[1].mInfo.mPrecision );

    Call sTolerant( { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_DOUBLE } );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommonWithIgnoreType( CHECK_FIRST, sList, &sTolerant.mInfo, &sErrors ) );
    EXPECT_EQ( DTL_TYPE_VARCHAR, sTolerant.mConv[0].mType );
    EXPECT_EQ( 11, sTolerant.mConv[0].mInfo.mPrecision );   /* nothing undetermined: the common matcher */

    sTolerant.Undetermined( 0 );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommonWithIgnoreType( CHECK_FIRST, sList, &sTolerant.mInfo, &sErrors ) );
    EXPECT_EQ( DTL_TYPE_VARCHAR, sTolerant.mConv[0].mType );
    EXPECT_EQ( 4000, sTolerant.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( 16000, sTolerant.mConv[0].mInfo.mBufferSize );
    EXPECT_EQ( DTL_TYPE_LONGVARCHAR, sTolerant.mConv[1].mType );
    EXPECT_EQ( 104857600, sTolerant.mConv[1].mInfo.mPrecision );
    /* the tolerant matcher sets every result attribute, and no flag */
    EXPECT_EQ( DTL_TYPE_VARBINARY, sTolerant.mInfo.mResultType );
    EXPECT_EQ( 4001, sTolerant.mInfo.mResultInfo.mBufferSize );
    EXPECT_EQ( 7, sTolerant.mInfo.mResultFlag );

    /* character arguments keep their own type and attributes */
    Call sText( { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR } );
    sText.mArgs[0].mInfo.mPrecision = 17;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sText.mInfo, &sErrors ) );
    EXPECT_EQ( DTL_TYPE_CHAR, sText.mConv[0].mType );
    EXPECT_EQ( 17, sText.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( DTL_TYPE_VARCHAR, sText.mConv[1].mType );
}

TEST( FunctionResolutionTest, IntervalsKeepTheirAttributes )
{
    const dtlFuncListEntry sList[] =
    {
        { RowOne, { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, 0, 0, 0 }, DTL_TYPE_INTERVAL_DAY_TO_SECOND },
        END_ROW
    };
    Errors sErrors;
    Call   sCall( { DTL_TYPE_INTERVAL_DAY_TO_SECOND } );

    sCall.mArgs[0].mInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sCall.mInfo, &sErrors ) );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE, sCall.mConv[0].mInfo.mIntervalIndicator );
}

TEST( FunctionResolutionTest, UndeterminedArgumentsAndAmbiguity )
{
    const dtlFuncListEntry sList[] =
    {
        { RowOne, { DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR, 0, 0, 0 }, DTL_TYPE_VARBINARY },
        { RowTwo, { DTL_TYPE_NUMBER, DTL_TYPE_LONGVARCHAR, 0, 0, 0 }, DTL_TYPE_VARBINARY },
        { RowTwo, { DTL_TYPE_NUMBER, DTL_TYPE_DATE, 0, 0, 0 }, DTL_TYPE_DATE },
        END_ROW
    };
    Errors sErrors;

    /* every checked argument undetermined: row 0, ambiguous (a later row gives DATE) */
    Call sAll( { DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR } );
    sAll.Undetermined( 0 );
    sAll.Undetermined( 1 );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommonWithIgnoreType( CHECK_TWO, sList, &sAll.mInfo, &sErrors ) );
    EXPECT_EQ( 0, sAll.mInfo.mFuncId );
    EXPECT_EQ( 1, sAll.mInfo.mAmbiguous );

    /* the first undetermined, the second a VARCHAR: rows 0 and 1 differ in argument 1, row 2 too */
    Call sSecond( { DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR } );
    sSecond.Undetermined( 0 );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommonWithIgnoreType( CHECK_TWO, sList, &sSecond.mInfo, &sErrors ) );
    EXPECT_EQ( 0, sSecond.mInfo.mFuncId );
    EXPECT_EQ( 0, sSecond.mInfo.mAmbiguous );
    EXPECT_EQ( DTL_TYPE_NUMBER, sSecond.mConv[0].mType );

    /* the second undetermined, the first NUMBER: every row has NUMBER there; row 2 gives DATE */
    Call sFirst( { DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR } );
    sFirst.Undetermined( 1 );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoCommonWithIgnoreType( CHECK_TWO, sList, &sFirst.mInfo, &sErrors ) );
    EXPECT_EQ( 0, sFirst.mInfo.mFuncId );
    EXPECT_EQ( 1, sFirst.mInfo.mAmbiguous );

    /* a determined argument that fits nowhere */
    Call sBad( { DTL_TYPE_BINARY, DTL_TYPE_VARCHAR } );
    sBad.Undetermined( 1 );
    EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoCommonWithIgnoreType( CHECK_TWO, sList, &sBad.mInfo, &sErrors ) );
    EXPECT_EQ( 12118, sErrors.Code() );
    EXPECT_EQ( "inconsistent datatype of function parameters: BINARY, N/A", sErrors.Message() );
}

TEST( FunctionResolutionTest, TheMessageListsTheTypesWithinItsBuffer )
{
    const dtlFuncListEntry sList[] =
    {
        { RowOne, { DTL_TYPE_NUMBER, 0, 0, 0, 0 }, DTL_TYPE_NUMBER },
        END_ROW
    };
    Errors      sErrors;
    Call        sCall( { 21, 21, 21, 21, 21 } );
    std::string sNames;

    EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sCall.mInfo, &sErrors ) );
    for( int i = 0; i < 5; i++ )
    {
        sNames += "TIMESTAMP WITH TIME ZONE, ";
    }
    /* cut to 127 characters, then the last two go */
    EXPECT_EQ( "inconsistent datatype of function parameters: " + sNames.substr( 0, 125 ), sErrors.Message() );

    /* counts and type ids from the caller are checked */
    Call sMany( { 7, 7, 7, 7, 7 } );
    sMany.mInfo.mArgCount = 6;
    EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoCommon( CHECK_FIRST, sList, &sMany.mInfo, &sErrors ) );
    EXPECT_EQ( 12172, sErrors.Code() );
    Call sWild( { 7 } );
    sWild.mArgs[0].mType = 26;
    EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoCommonWithIgnoreType( CHECK_FIRST, sList, &sWild.mInfo, &sErrors ) );
    EXPECT_EQ( 12178, sErrors.Code() );
}

TEST( FunctionResolutionTest, GroupTablesAgree )
{
    for( stlInt32 sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        stlInt32 sGroup = dtlDataTypeGroup[sType];
        /* every group accepts itself and its representative belongs to it */
        ASSERT_LT( sGroup, DTL_GROUP_MAX );
        EXPECT_EQ( sGroup, dtlFuncArgGroupCast[sGroup][0] );
        EXPECT_EQ( sGroup, dtlDataTypeGroup[dtlGroupRepresentType[sGroup]] );
    }
    EXPECT_EQ( DTL_GROUP_MAX, dtlFuncArgGroupCast[5][15] );
    EXPECT_EQ( 15, dtlFuncArgGroupCast[5][14] );
}

} // namespace
