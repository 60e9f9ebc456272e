/*
 * dtlFunctionConversionTest.cpp: the common conversion group of several
 * types, the covering interval indicator, the group mapping of
 * group-typed built-ins, the filler built-in and the format getters.
 */
#include <cstring>
#include <dtfNumeric.h>
#include <dtlTestSupport.h>
#include <dtlTypeNames.h>

using namespace dtltest;

namespace
{

/* The declared pairs: row group, the column groups, the result; every other pair is 16. */
struct GroupRow
{
    // Group numbers index dtlConversionGroup as [mRow][column], and one entry gives the same
    // result to several columns of its row. For example, { 1, { 2, 4, 5 }, 2 } declares cells
    // [1][2], [1][4] and [1][5] as 2.
    stlInt32                  mRow;
    std::vector<stlInt32>     mColumns;
    stlInt32                  mResult;
};

// Rebuilds the full 16 by 16 expectation from a short list of pairs, then compares each cell with
// dtlConversionGroup. Both orders of a pair are separate cells, so [1][2] and [2][1] each need
// their own declaration here when a group is added or changed.
TEST( ConversionGroupTest, TableFollowsTheDeclaredPairs )
{
    std::vector<GroupRow> sRows =
    {
        { 0, { 0, 4, 5 }, 0 }, { 1, { 1 }, 1 }, { 1, { 2, 4, 5 }, 2 }, { 1, { 3 }, 3 }, { 1, { 13 }, 13 },
        { 1, { 14 }, 14 }, { 2, { 1, 2, 4, 5 }, 2 }, { 2, { 3 }, 3 }, { 2, { 13 }, 13 }, { 2, { 14 }, 14 },
        { 3, { 1, 2, 3, 4, 5 }, 3 }, { 5, { 0 }, 0 }, { 5, { 1, 2 }, 2 }, { 5, { 3 }, 3 }, { 5, { 4, 5 }, 5 },
        { 6, { 4, 6 }, 6 }, { 6, { 7 }, 7 }, { 7, { 4, 6, 7 }, 7 }, { 8, { 4, 5, 8 }, 8 }, { 8, { 10 }, 10 },
        { 8, { 12 }, 12 }, { 9, { 4, 5, 9 }, 9 }, { 9, { 11 }, 11 }, { 10, { 4, 5, 8, 10 }, 10 }, { 10, { 12 }, 12 },
        { 11, { 4, 5, 9, 11 }, 11 }, { 12, { 4, 5, 8, 10, 12 }, 12 }, { 13, { 1, 2, 4, 5, 13 }, 13 },
        { 14, { 1, 2, 4, 5, 14 }, 14 }, { 15, { 4, 5, 15 }, 15 },
    };
    stlInt32 sExpected[16][16];

    // The fill with 16, meaning no common group, has to come before the pairs are laid over it,
    // because cells that no later step touches are expected to keep it.
    for( auto & sRow : sExpected ) for( stlInt32 & sCell : sRow ) sCell = 16;
    for( stlInt32 j = 0; j < 16; j++ )
    {
        // Group 4 yields to whatever it meets, so row 4 is the column number itself: [4][9] is 9.
        // The one exception is column 1, where the result is 2 and not 1.
        sExpected[4][j] = ( j == 1 ) ? 2 : j;
        // Row 5 yields in the same way only from column 8 upwards. Its lower columns keep 16 here
        // and get their values from sRows; 6 and 7 are not listed there, so [5][6] and [5][7] stay
        // 16.
        sExpected[5][j] = ( j >= 8 ) ? j : sExpected[5][j];
    }
    for( auto & sRow : sRows ) for( stlInt32 sColumn : sRow.mColumns ) sExpected[sRow.mRow][sColumn] = sRow.mResult;

    for( stlInt32 i = 0; i < 16; i++ )
    {
        for( stlInt32 j = 0; j < 16; j++ )
        {
            EXPECT_EQ( sExpected[i][j], dtlConversionGroup[i][j] ) << i << " with " << j;
        }
    }
}

// The common group is built up type by type: INTEGER alone is 1, and NUMBER raises it to 2 as in
// cell [1][2]. Once a pair gives 16 the call fails, and the message names that pair: in VARCHAR
// NUMBER BINARY the first two still combine, so NUMBER and BINARY are reported.
TEST( ConversionGroupTest, CommonGroupFoldsOverTheTypesAndNamesTheBreakingPair )
{
    struct Case { const char * mTypes; stlInt32 mGroup; const char * mMessage; };
    const Case sCases[] =
    {
        { "INTEGER", 1, "" },
        { "INTEGER NUMBER VARCHAR", 2, "" },
        { "VARCHAR INTEGER", 2, "" },
        { "DATE VARCHAR TIMESTAMP", 10, "" },
        { "INTEGER DATE VARCHAR", 16, "comparison is not applicable: NATIVE_INTEGER and DATE" },
        { "VARCHAR NUMBER BINARY", 16, "comparison is not applicable: NUMBER and BINARY" },
    };

    for( const Case & sCase : sCases )
    {
        auto      sTypes = TypeList( sCase.mTypes );
        // Starting from -1, which is no group, shows whether a successful call really stored its
        // result.
        stlInt32  sGroup = -1;
        Errors    sErrors;
        stlStatus sStatus = dtlGetDataTypesConversionInfo( sTypes.data(), (stlInt32)sTypes.size(), &sGroup, &sErrors );

        // An expected group of 16 marks a case that must fail; the output group is then not
        // examined, only the error code and the text.
        if( sCase.mGroup == 16 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mTypes;
            EXPECT_EQ( 12119, sErrors.Code() );
            EXPECT_EQ( sCase.mMessage, sErrors.Message() );
        }
        else
        {
            ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mTypes;
            EXPECT_EQ( sCase.mGroup, sGroup ) << sCase.mTypes;
        }
    }
}

// These short names keep the tables below readable. They stay defined to the end of the file, so
// an identifier such as D or S used further down would be replaced by the macro.
#define Y   DTL_INTERVAL_INDICATOR_YEAR
#define MO  DTL_INTERVAL_INDICATOR_MONTH
#define D   DTL_INTERVAL_INDICATOR_DAY
#define H   DTL_INTERVAL_INDICATOR_HOUR
#define MI  DTL_INTERVAL_INDICATOR_MINUTE
#define S   DTL_INTERVAL_INDICATOR_SECOND
#define YM  DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH
#define DH  DTL_INTERVAL_INDICATOR_DAY_TO_HOUR
#define DM  DTL_INTERVAL_INDICATOR_DAY_TO_MINUTE
#define DS  DTL_INTERVAL_INDICATOR_DAY_TO_SECOND
#define HM  DTL_INTERVAL_INDICATOR_HOUR_TO_MINUTE
#define HS  DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND
#define MS  DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND

// Computes the expected indicator for every index pair from field ranges instead of copying the
// table, so a wrong cell cannot be repeated in the expectation.
TEST( IntervalIndicatorTest, CoveringIndicatorSpansBothFieldRanges )
{
    /* day-second indicators as first and last field: DAY 0 .. SECOND 3 */
    const std::map<stlInt32, std::pair<stlInt32, stlInt32>> sSpans =
    {
        { D, { 0, 0 } }, { H, { 1, 1 } }, { MI, { 2, 2 } }, { S, { 3, 3 } }, { DH, { 0, 1 } }, { DM, { 0, 2 } },
        { DS, { 0, 3 } }, { HM, { 1, 2 } }, { HS, { 1, 3 } }, { MS, { 2, 3 } }
    };
    const std::set<stlInt32> sYearMonth = { Y, MO, YM };

    for( stlInt32 i = 0; i < DTL_INTERVAL_INDICATOR_MAX; i++ )
    {
        for( stlInt32 j = 0; j < DTL_INTERVAL_INDICATOR_MAX; j++ )
        {
            // 0 remains expected when a year-month indicator meets a day-second one, or when an
            // index, such as 0, belongs to neither family.
            stlInt32 sExpected = 0;
            if( sYearMonth.count( i ) && sYearMonth.count( j ) )
            {
                // Two equal single fields stay as they are, while YEAR with MONTH, or anything
                // with YEAR TO MONTH, widens to YEAR TO MONTH.
                sExpected = ( i == j && i != YM ) ? i : YM;
            }
            else if( sSpans.count( i ) && sSpans.count( j ) )
            {
                // The covering range runs from the earlier first field to the later last field,
                // including fields named by neither side: DAY (0, 0) with MINUTE (2, 2) gives (0,
                // 2), which is DAY TO MINUTE.
                std::pair<stlInt32, stlInt32> sSpan( std::min( sSpans.at( i ).first, sSpans.at( j ).first ),
                                                     std::max( sSpans.at( i ).second, sSpans.at( j ).second ) );
                for( auto & sEntry : sSpans )
                {
                    // Searches the map backwards, from range to indicator. Four fields allow ten
                    // ranges with first <= last, and sSpans holds each once, so exactly one entry
                    // matches.
                    sExpected = ( sEntry.second == sSpan ) ? sEntry.first : sExpected;
                }
            }
            EXPECT_EQ( sExpected, dtlIntervalIndicatorContainArgIndicator[i][j] ) << i << " with " << j;
        }
    }
    // Fixed cells that do not depend on the computation above. HOUR TO MINUTE (1, 2) with SECOND
    // (3, 3), for instance, must be HOUR TO SECOND (1, 3).
    EXPECT_EQ( DM, dtlIntervalIndicatorContainArgIndicator[D][MI] );
    EXPECT_EQ( HS, dtlIntervalIndicatorContainArgIndicator[HM][S] );
    EXPECT_EQ( MS, dtlIntervalIndicatorContainArgIndicator[MI][MS] );
    EXPECT_EQ( DM, dtlIntervalIndicatorContainArgIndicator[DH][HM] );
}

// The initialisation is positional: the indicator must land in mIntervalIndicator, the field the
// tests read back, so a change to the order of the structure's fields has to be followed here.
dtlFuncDataTypeInfo WithIndicator( stlInt32 aIndicator )
{
    return dtlFuncDataTypeInfo{ 6, 6, 0, aIndicator, 16, 24 };
}

// In { Y, D, H } the pair YEAR and DAY covers nothing, so folding resumes from DAY and ends at DAY
// TO HOUR. A 0 entry does not discard what was gathered: { MI, 0, D } still gives DAY TO MINUTE.
// An empty list succeeds with 0.
TEST( IntervalIndicatorTest, FoldStartsAfreshAfterAPairThatCoversNothing )
{
    struct Case { std::vector<stlInt32> mIndicators; stlInt32 mExpected; };
    const Case sCases[] =
    {
        { { Y, D, H }, DH }, { { 0, 0, MO }, MO }, { { MI, 0, D }, DM }, { { Y, MO }, YM }, { {}, 0 },
    };

    for( const Case & sCase : sCases )
    {
        std::vector<dtlFuncDataTypeInfo> sInfos;
        for( stlInt32 sIndicator : sCase.mIndicators ) sInfos.push_back( WithIndicator( sIndicator ) );
        std::vector<dtlFuncDataTypeInfo> sConv( sInfos.size(), WithIndicator( 0 ) );
        stlInt32 sIndicator = -1;
        stlInt32 sResultType = DTL_TYPE_INTERVAL_DAY_TO_SECOND;
        Errors   sErrors;

        ASSERT_EQ( STL_SUCCESS, dtlGetIntervalTypeIndicator( sInfos.data(), (stlInt32)sInfos.size(), &sIndicator,
                                                             &sErrors ) );
        EXPECT_EQ( sCase.mExpected, sIndicator );
        // The setter gives every converted argument the same covering indicator, not each its own.
        ASSERT_EQ( STL_SUCCESS, dtlSetIntervalTypeIndicator( sInfos.data(), (stlInt32)sInfos.size(), sConv.data(),
                                                             &sResultType, &sErrors ) );
        for( auto & sEntry : sConv ) EXPECT_EQ( sCase.mExpected, sEntry.mIntervalIndicator );

        /* nothing is stored unless the result is an interval */
        sResultType = DTL_TYPE_NUMBER;
        // A new vector is needed because sConv already holds the indicators stored by the previous
        // call.
        std::vector<dtlFuncDataTypeInfo> sUntouched( sInfos.size(), WithIndicator( 0 ) );
        ASSERT_EQ( STL_SUCCESS, dtlSetIntervalTypeIndicator( sInfos.data(), (stlInt32)sInfos.size(), sUntouched.data(),
                                                             &sResultType, &sErrors ) );
        for( auto & sEntry : sUntouched ) EXPECT_EQ( 0, sEntry.mIntervalIndicator );
    }

    // An indicator of 14 must be refused with 12184, even when it is the only argument.
    dtlFuncDataTypeInfo sBad = WithIndicator( 14 );
    stlInt32            sIndicator;
    Errors              sErrors;
    EXPECT_EQ( STL_FAILURE, dtlGetIntervalTypeIndicator( &sBad, 1, &sIndicator, &sErrors ) );
    EXPECT_EQ( 12184, sErrors.Code() );
}

// A type that already suits the group is kept, and another is replaced by the group's fallback
// type: for group 6, BINARY stays while VARCHAR becomes VARBINARY. For groups 1 and 3 the fallback
// is NUMBER.
TEST( GroupMappingTest, GroupTypedBuiltInsTakeTheirGroupsTypes )
{
    struct Case { stlInt32 mGroup; const char * mTypes; const char * mExpected; };
    const Case sCases[] =
    {
        { 6, "BINARY VARCHAR LONGVARBINARY", "BINARY VARBINARY VARBINARY" },
        { 7, "LONGVARBINARY BINARY", "LONGVARBINARY LONGVARBINARY" },
        { 4, "CHAR LONGVARCHAR INTEGER", "CHAR VARCHAR VARCHAR" },
        { 5, "LONGVARCHAR CHAR", "LONGVARCHAR VARCHAR" },
        { 1, "SMALLINT DOUBLE FLOAT VARCHAR", "SMALLINT DOUBLE FLOAT NUMBER" },
        { 3, "REAL DATE", "REAL NUMBER" },
        { 8, "DATE TIMESTAMP", "DATE DATE" },
        { 14, "IDS IYM", "IDS IDS" },
    };

    for( const Case & sCase : sCases )
    {
        auto                     sTypes = TypeList( sCase.mTypes );
        // The preset 99 makes an output slot that was never written differ from the expected type.
        std::vector<dtlDataType> sOut( sTypes.size(), 99 );
        Errors                   sErrors;

        ASSERT_EQ( STL_SUCCESS, dtlSetFuncArgDataTypeInfo( sTypes.data(), (stlInt32)sTypes.size(), sCase.mGroup,
                                                           sOut.data(), &sErrors ) );
        EXPECT_EQ( TypeList( sCase.mExpected ), sOut ) << sCase.mGroup << ": " << sCase.mTypes;
    }
}

TEST( FillerTest, InvalidResolutionAndBuiltInAnswerNothingAndFalse )
{
    dtlFuncConvArgInfo sConv;
    dtlFuncInfo        sInfo;
    dtlBuiltInFunc     sFunc = NULL;
    stlUInt8           sByte = 9;
    dtlDataValue       sResult = { DTL_TYPE_BOOLEAN, 1, 0, &sByte };
    Errors             sErrors;

    // Both records start with nonzero bytes, so a field that reads 0 afterwards was really set.
    // mConvArgs must be assigned after this fill, which would otherwise overwrite the pointer.
    memset( &sInfo, 0x33, sizeof( sInfo ) );
    memset( &sConv, 0x44, sizeof( sConv ) );
    sInfo.mConvArgs = &sConv;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoInvalid( &sInfo, &sErrors ) );
    EXPECT_EQ( 0, sInfo.mFuncId );
    EXPECT_EQ( DTL_TYPE_MAX, sInfo.mResultType );
    EXPECT_EQ( DTL_NOT_APPLICABLE, sInfo.mResultInfo.mPrecision );
    EXPECT_EQ( DTL_NOT_APPLICABLE, sInfo.mResultInfo.mTextSize );
    EXPECT_EQ( 0, sInfo.mResultInfo.mIntervalIndicator );
    EXPECT_EQ( 0x44444444u, sConv.mType ) << "converted arguments untouched";

    // The arbitrary id 1234 still yields dtlInvalidFunc. That function accepts no arguments and
    // null pointers, needing only the result: the byte goes from 9 to 0 and the length from 0 to
    // 1.
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrInvalid( 1234, &sFunc, &sErrors ) );
    ASSERT_EQ( (dtlBuiltInFunc)dtlInvalidFunc, sFunc );
    ASSERT_EQ( STL_SUCCESS, sFunc( 0, NULL, &sResult, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 0, sByte );
    EXPECT_EQ( 1, sResult.mLength );
}

// For TO_CHAR the index is the type id itself. A type without a compiler still returns success but
// leaves a NULL function, so success alone does not mean there is something to call.
TEST( FormatGetterTest, ToCharCompilersByValueTypeAndTheOthersBySignatureRow )
{
    const std::map<dtlDataType, dtlBuiltInFunc> sCompilers =
    {
        { DTL_TYPE_NATIVE_REAL, dtlRealToCharFormat }, { DTL_TYPE_NATIVE_DOUBLE, dtlDoubleToCharFormat },
        { DTL_TYPE_FLOAT, dtlNumericToCharFormat }, { DTL_TYPE_NUMBER, dtlNumericToCharFormat },
        { DTL_TYPE_CHAR, dtlCharStringToCharFormat }, { DTL_TYPE_VARCHAR, dtlCharStringToCharFormat },
        { DTL_TYPE_LONGVARCHAR, dtlCharStringToCharFormat }, { DTL_TYPE_DATE, dtlDateToCharFormat },
        { DTL_TYPE_TIME, dtlTimeToCharFormat }, { DTL_TYPE_TIMESTAMP, dtlTimestampToCharFormat },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, dtlTimeWithTimeZoneToCharFormat },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, dtlTimestampWithTimeZoneToCharFormat },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, dtlIntervalYearToMonthToCharFormat },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, dtlIntervalDayToSecondToCharFormat },
    };
    Errors sErrors;

    for( dtlDataType sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        stlInt32       sIndex = -1;
        dtlBuiltInFunc sFunc = NULL;

        ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrIdxToCharFormat( sType, &sIndex, &sErrors ) );
        EXPECT_EQ( (stlInt32)sType, sIndex );
        ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrToCharFormat( sIndex, &sFunc, &sErrors ) );
        EXPECT_EQ( sCompilers.count( sType ) ? sCompilers.at( sType ) : NULL, sFunc ) << dtlDataTypeName[sType];
    }
    // Both signature rows lead to the same compiler.
    for( stlInt32 sRow = 0; sRow < 2; sRow++ )
    {
        dtlBuiltInFunc sFunc = NULL;
        ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrToNumberFormat( sRow, &sFunc, &sErrors ) );
        EXPECT_EQ( (dtlBuiltInFunc)dtlToNumberFormat, sFunc );
        ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrToDateTimeFormat( sRow, &sFunc, &sErrors ) );
        EXPECT_EQ( (dtlBuiltInFunc)dtlToDateTimeFormat, sFunc );
    }
}

TEST( FormatGetterTest, CharacterAndIntervalCompilersWriteTheirEmptyRecords )
{
    alignas( 8 ) stlUInt8 sBytes[128];
    dtlDataValue          sResult = { DTL_TYPE_VARBINARY, (stlInt32)sizeof( sBytes ), 0, sBytes };
    dtfNumberFormatInfo   sInfo;
    Errors                sErrors;

    struct Case { stlInt32 mArgCount; stlUInt8 mFormatLen; };
    for( const Case & sCase : { Case{ 2, 255 }, Case{ 0, 0 } } )
    {
        // Refilled for each case so that leftovers of the previous record cannot satisfy the
        // checks. The record takes 112 of the 128 bytes, which makes sBytes[112] the first one
        // that must keep 0x77.
        memset( sBytes, 0x77, sizeof( sBytes ) );
        // The argument array is NULL, so the record depends on the count alone: two arguments give
        // a format length of 255, none gives 0.
        ASSERT_EQ( STL_SUCCESS, dtlCharStringToCharFormat( sCase.mArgCount, NULL, &sResult, NULL, NULL, NULL, &sErrors ) );
        EXPECT_EQ( 112, sResult.mLength );
        memcpy( &sInfo, sBytes, sizeof( sInfo ) );
        EXPECT_EQ( sCase.mFormatLen, sInfo.mFormatLen );
        EXPECT_EQ( 1, sInfo.mIsUpper );
        EXPECT_EQ( 0, sInfo.mFormat[0] );
        EXPECT_EQ( 0u, sInfo.mFlags );
        EXPECT_EQ( nullptr, sInfo.mToCharFunc );
        EXPECT_EQ( 0x77, sBytes[112] ) << "nothing past the record";
    }

    // 100 bytes cannot hold the 112-byte record, so the call must fail with 12151.
    sResult.mBufferSize = 100;
    EXPECT_EQ( STL_FAILURE, dtlCharStringToCharFormat( 1, NULL, &sResult, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 12151, sErrors.Code() );

    // The length is cleared because it still holds 112 from the character compiler. The buffer
    // size stays at 100, which is enough for the 32 bytes reported by the interval compilers.
    sResult.mLength = 0;
    memset( sBytes, 0x77, sizeof( sBytes ) );
    ASSERT_EQ( STL_SUCCESS, dtlIntervalDayToSecondToCharFormat( 1, NULL, &sResult, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 32, sResult.mLength );
    // The day-second compiler reports a length of 32 yet leaves the first byte of the buffer as it
    // was.
    EXPECT_EQ( 0x77, sBytes[0] );
    ASSERT_EQ( STL_SUCCESS, dtlIntervalYearToMonthToCharFormat( 0, NULL, &sResult, NULL, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 32, sResult.mLength );
}

} // namespace
