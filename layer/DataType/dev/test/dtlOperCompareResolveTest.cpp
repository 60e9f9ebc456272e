/*
 * dtlOperCompareResolveTest.cpp: comparison and IS NULL resolution: the
 * conversion pairs against the declared rows in all four keep variants,
 * the function ids and getters, interval indicators and the 12119 errors.
 */
#include <cstring>
#include <dtlTestSupport.h>
#include <dtlTypeNames.h>

using namespace dtltest;

namespace
{

/* Left types | right types | rule: "u" unchanged, "b X" both X, "p X Y", "lk X Y" (left kept: left type and Y), "rk X Y". */
struct CompareRow
{
    // Each side is a blank-separated list, and a row stands for every left and right combination.
    // "FLOAT NUMBER" with "IYM" therefore declares two pairs, FLOAT with IYM and NUMBER with IYM.
    const char * mLefts;
    const char * mRights;
    // The first word is the kind, followed by as many type names as that kind uses: none for "u",
    // one for "b", two for the rest.
    const char * mRule;
};

// Rows are directional, so a pair needs its own row for the swapped order: FLOAT with CHAR gives
// FLOAT, NUMBER while CHAR with FLOAT gives NUMBER, FLOAT. A pair with no row, such as DATE with
// TIME, is expected not to compare. A new comparable pair has to be added here, or the first test
// fails on it.
const CompareRow COMPARE_ROWS[] =
{
    { "BOOLEAN", "BOOLEAN", "u" },
    { "BOOLEAN", "CHAR VARCHAR LONGVARCHAR", "b BOOLEAN" },
    { "SMALLINT INTEGER BIGINT", "SMALLINT INTEGER BIGINT REAL DOUBLE", "u" },
    { "SMALLINT INTEGER BIGINT", "FLOAT", "lk NUMBER FLOAT" },
    { "SMALLINT INTEGER BIGINT", "NUMBER CHAR VARCHAR LONGVARCHAR", "lk NUMBER NUMBER" },
    { "SMALLINT INTEGER BIGINT", "IYM", "b IYM" },
    { "SMALLINT INTEGER BIGINT", "IDS", "b IDS" },
    { "REAL", "SMALLINT INTEGER BIGINT REAL DOUBLE", "u" },
    { "REAL", "FLOAT", "lk NUMBER FLOAT" },
    { "REAL", "NUMBER CHAR VARCHAR LONGVARCHAR", "lk NUMBER NUMBER" },
    { "DOUBLE", "SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER", "u" },
    { "DOUBLE", "CHAR VARCHAR LONGVARCHAR", "p DOUBLE NUMBER" },
    { "FLOAT", "SMALLINT INTEGER BIGINT REAL", "rk FLOAT NUMBER" },
    { "FLOAT", "DOUBLE FLOAT NUMBER", "u" },
    { "FLOAT", "CHAR VARCHAR LONGVARCHAR", "p FLOAT NUMBER" },
    { "FLOAT NUMBER", "IYM", "b IYM" },
    { "FLOAT NUMBER", "IDS", "b IDS" },
    { "NUMBER", "SMALLINT INTEGER BIGINT REAL", "rk NUMBER NUMBER" },
    { "NUMBER", "DOUBLE FLOAT NUMBER", "u" },
    { "NUMBER", "CHAR VARCHAR LONGVARCHAR", "b NUMBER" },
    { "CHAR VARCHAR LONGVARCHAR", "BOOLEAN", "b BOOLEAN" },
    { "CHAR VARCHAR LONGVARCHAR", "SMALLINT INTEGER BIGINT REAL", "rk NUMBER NUMBER" },
    { "CHAR VARCHAR LONGVARCHAR", "DOUBLE", "p NUMBER DOUBLE" },
    { "CHAR VARCHAR LONGVARCHAR", "FLOAT", "p NUMBER FLOAT" },
    { "CHAR VARCHAR LONGVARCHAR", "NUMBER", "b NUMBER" },
    { "CHAR VARCHAR LONGVARCHAR", "CHAR VARCHAR LONGVARCHAR", "u" },
    { "CHAR VARCHAR", "BINARY", "p VARBINARY BINARY" },
    { "CHAR VARCHAR", "VARBINARY", "b VARBINARY" },
    { "CHAR VARCHAR", "LONGVARBINARY", "p VARBINARY LONGVARBINARY" },
    { "LONGVARCHAR", "BINARY", "p LONGVARBINARY BINARY" },
    { "LONGVARCHAR", "VARBINARY", "p LONGVARBINARY VARBINARY" },
    { "LONGVARCHAR", "LONGVARBINARY", "b LONGVARBINARY" },
    { "CHAR VARCHAR LONGVARCHAR", "DATE", "b DATE" },
    { "CHAR VARCHAR LONGVARCHAR", "TIME", "b TIME" },
    { "CHAR VARCHAR LONGVARCHAR", "TIMESTAMP", "b TIMESTAMP" },
    { "CHAR VARCHAR LONGVARCHAR", "TIMETZ", "b TIMETZ" },
    { "CHAR VARCHAR LONGVARCHAR", "TIMESTAMPTZ", "b TIMESTAMPTZ" },
    { "CHAR VARCHAR LONGVARCHAR", "IYM", "b IYM" },
    { "CHAR VARCHAR LONGVARCHAR", "IDS", "b IDS" },
    { "CHAR VARCHAR LONGVARCHAR", "ROWID", "b ROWID" },
    { "BINARY", "CHAR VARCHAR", "p BINARY VARBINARY" },
    { "BINARY", "LONGVARCHAR", "p BINARY LONGVARBINARY" },
    { "VARBINARY", "CHAR VARCHAR", "b VARBINARY" },
    { "VARBINARY", "LONGVARCHAR", "p VARBINARY LONGVARBINARY" },
    { "LONGVARBINARY", "CHAR VARCHAR", "p LONGVARBINARY VARBINARY" },
    { "LONGVARBINARY", "LONGVARCHAR", "b LONGVARBINARY" },
    { "BINARY VARBINARY LONGVARBINARY", "BINARY VARBINARY LONGVARBINARY", "u" },
    { "DATE", "CHAR VARCHAR LONGVARCHAR", "b DATE" },
    { "DATE TIMESTAMP", "DATE TIMESTAMP", "u" },
    { "DATE TIMESTAMP", "TIMESTAMPTZ", "b TIMESTAMPTZ" },
    { "TIME", "CHAR VARCHAR LONGVARCHAR", "b TIME" },
    { "TIME", "TIME", "u" },
    { "TIME", "TIMETZ", "b TIMETZ" },
    { "TIMESTAMP", "CHAR VARCHAR LONGVARCHAR", "b TIMESTAMP" },
    { "TIMETZ", "CHAR VARCHAR LONGVARCHAR TIME", "b TIMETZ" },
    { "TIMETZ", "TIMETZ", "u" },
    { "TIMESTAMPTZ", "CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP", "b TIMESTAMPTZ" },
    { "TIMESTAMPTZ", "TIMESTAMPTZ", "u" },
    { "IYM", "SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR", "b IYM" },
    { "IYM", "IYM", "u" },
    { "IDS", "SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR", "b IDS" },
    { "IDS", "IDS", "u" },
    { "ROWID", "CHAR VARCHAR LONGVARCHAR", "b ROWID" },
    { "ROWID", "ROWID", "u" },
};

// The rows are expanded into a full matrix, which is then checked cell by cell against
// dtlCompOperArgType. Walking the whole matrix, and not just the rows, also catches an entry in
// the table under test that no row declares.
TEST( CompareResolutionTest, ConversionPairsFollowTheDeclaredRowsInEveryKeepVariant )
{
    // Indexed by left type, right type, left kept and right kept, in the same order as
    // dtlCompOperArgType.
    dtlCompArgType sExpected[DTL_TYPE_MAX][DTL_TYPE_MAX][2][2];

    // The array is local and starts without usable contents, so each cell first gets the pair of
    // DTL_TYPE_MAX that means "does not compare". Cells no row reaches keep it and are compared
    // like the others.
    for( auto & sCell : sExpected )
        for( auto & sRight : sCell )
            for( auto & sKeep : sRight )
                for( auto & sPair : sKeep )
                    sPair = { DTL_TYPE_MAX, DTL_TYPE_MAX };

    for( const CompareRow & sRow : COMPARE_ROWS )
    {
        // Words the rule lacks leave sX or sY empty. That does no harm as long as each branch
        // below looks up just the names its kind supplies.
        std::istringstream sRule( sRow.mRule );
        std::string        sKind;
        std::string        sX;
        std::string        sY;

        sRule >> sKind >> sX >> sY;
        for( dtlDataType sL : TypeList( sRow.mLefts ) )
        {
            for( dtlDataType sR : TypeList( sRow.mRights ) )
            {
                for( stlInt32 sKeepL = 0; sKeepL < 2; sKeepL++ )
                {
                    for( stlInt32 sKeepR = 0; sKeepR < 2; sKeepR++ )
                    {
                        // The reference writes straight into the matrix. If two rows covered the
                        // same pair, the later one would silently win.
                        dtlCompArgType & sPair = sExpected[sL][sR][sKeepL][sKeepR];
                        // The keep flags matter only to "lk" and "rk". For INTEGER with FLOAT, "lk
                        // NUMBER FLOAT" gives NUMBER, FLOAT when sKeepL is 0 and INTEGER, FLOAT
                        // when it is 1, whatever sKeepR is. The final else takes any kind not
                        // named above it, so a new kind needs its own branch before it.
                        if( sKind == "u" )       sPair = { sL, sR };
                        else if( sKind == "b" )  sPair = { TypeOf( sX ), TypeOf( sX ) };
                        else if( sKind == "p" )  sPair = { TypeOf( sX ), TypeOf( sY ) };
                        else if( sKind == "lk" ) sPair = { sKeepL ? sL : TypeOf( sX ), TypeOf( sY ) };
                        else                     sPair = { TypeOf( sX ), sKeepR ? sR : TypeOf( sY ) };
                    }
                }
            }
        }
    }

    for( dtlDataType sL = 0; sL < DTL_TYPE_MAX; sL++ )
    {
        for( dtlDataType sR = 0; sR < DTL_TYPE_MAX; sR++ )
        {
            // One counter covers both flags: sKeep / 2 is the left flag and sKeep % 2 the right
            // one. A reported keep of 1 thus means only the right is kept, 2 only the left and 3
            // both.
            for( stlInt32 sKeep = 0; sKeep < 4; sKeep++ )
            {
                const dtlCompArgType & sWant = sExpected[sL][sR][sKeep / 2][sKeep % 2];
                const dtlCompArgType & sGot = dtlCompOperArgType[sL][sR][sKeep / 2][sKeep % 2];

                // A non-fatal check, so one run reports all the cells that differ. The wanted and
                // found types are printed as numbers, with DTL_TYPE_MAX standing for no
                // conversion.
                EXPECT_TRUE( ( sWant.mLeftType == sGot.mLeftType ) && ( sWant.mRightType == sGot.mRightType ) )
                    << dtlDataTypeName[sL] << " with " << dtlDataTypeName[sR] << " keep " << sKeep << ": want "
                    << sWant.mLeftType << "," << sWant.mRightType << " got " << sGot.mLeftType << "," << sGot.mRightType;
                /* every pair that compares has a built-in for all six operators */
                if( sGot.mLeftType != DTL_TYPE_MAX )
                {
                    for( stlInt32 sOp = 0; sOp < DTL_COMP_OPER_COUNT; sOp++ )
                    {
                        // The lookup uses the converted types, not the declared ones: BOOLEAN with
                        // CHAR needs the functions of BOOLEAN with BOOLEAN. A conversion to a pair
                        // without functions would resolve and then have nothing to run.
                        EXPECT_NE( nullptr, dtlCompOperArg2FuncList[sGot.mLeftType][sGot.mRightType][sOp] )
                            << sGot.mLeftType << "," << sGot.mRightType << " op " << sOp;
                    }
                }
            }
        }
    }
}

// Holds a two-argument call together with the arrays its mInfo points to. Because mInfo points
// into the object itself, a copy would still refer to the arrays of the original, so build each
// Call in place.
struct Call
{
    dtlFuncArgInfo     mArgs[2];
    dtlFuncConvArgInfo mConv[2];
    dtlFuncInfo        mInfo;

    Call( dtlDataType aLeft, dtlDataType aRight )
    {
        // Clears the keep, propagate and undetermined flags, so a test sets only those it is
        // about. It must come before the assignments below, which it would otherwise wipe out.
        memset( this, 0, sizeof( *this ) );
        // The output array gets a non-zero filler, so a field the resolver fails to write does not
        // pass for a plausible zero.
        memset( mConv, 0x5A, sizeof( mConv ) );
        mArgs[0].mType = aLeft;
        mArgs[1].mType = aRight;
        for( stlInt32 i = 0; i < 2; i++ )
        {
            // Each argument starts with the default attributes of its type. DTL_TYPE_MAX is one
            // past the last valid type, so entry 0 is used for it to keep the index in range.
            mArgs[i].mInfo = gResultDataTypeDef[( mArgs[i].mType < DTL_TYPE_MAX ) ? mArgs[i].mType : 0];
        }
        mInfo.mArgCount = 2;
        mInfo.mArgs = mArgs;
        mInfo.mConvArgs = mConv;
    }
    // Turns an argument into one without a type of its own. The type is overwritten with
    // DTL_TYPE_MAX, while mInfo keeps what the constructor chose, so call this after construction
    // and before resolving.
    void Undetermined( stlInt32 aIndex )
    {
        mArgs[aIndex].mUndetermined = 1;
        mArgs[aIndex].mUndeterminedPropagate = 1;
        mArgs[aIndex].mType = DTL_TYPE_MAX;
    }
};

// The resolvers share this signature, which lets a test pick one from an array by operator number.
typedef stlStatus (*Resolver)( dtlFuncInfo *, void *, void *, stlErrorStack * );

TEST( CompareResolutionTest, ResolvedCallsCarryTheConvertedTypesAndTheEncodedId )
{
    // mKeep is 0 for none, 1 for left and 2 for right, unlike the combined index of the previous
    // test. mUndetermined is -1 for none, 0 for left and 2 for both.
    struct Case { const char * mLeft; const char * mRight; stlInt32 mKeep; stlInt32 mUndetermined;
                  const char * mConvLeft; const char * mConvRight; stlInt32 mOperator; };
    // The kept and unkept rows differ only in the kept side: INTEGER with NUMBER gives NUMBER,
    // NUMBER at mKeep 0 and INTEGER, NUMBER at mKeep 1. An undetermined left against INTEGER is
    // expected to give the same pair as VARCHAR against INTEGER, and two undetermined sides give
    // VARCHAR on both.
    const Case sCases[] =
    {
        { "INTEGER", "NUMBER", 0, -1, "NUMBER", "NUMBER", DTL_COMP_OPER_EQUAL },
        { "INTEGER", "NUMBER", 1, -1, "INTEGER", "NUMBER", DTL_COMP_OPER_LESS_THAN },
        { "NUMBER", "SMALLINT", 0, -1, "NUMBER", "NUMBER", DTL_COMP_OPER_LESS_THAN },
        { "NUMBER", "SMALLINT", 2, -1, "NUMBER", "SMALLINT", DTL_COMP_OPER_LESS_THAN },
        { "VARCHAR", "DATE", 0, -1, "DATE", "DATE", DTL_COMP_OPER_GREATER_THAN },
        { "DATE", "TIMESTAMP", 0, -1, "DATE", "TIMESTAMP", DTL_COMP_OPER_NOT_EQUAL },
        { "NONE", "INTEGER", 0, 0, "NUMBER", "NUMBER", DTL_COMP_OPER_LESS_THAN_EQUAL },
        { "NONE", "NONE", 0, 2, "VARCHAR", "VARCHAR", DTL_COMP_OPER_GREATER_THAN_EQUAL },
    };
    // The order has to follow the DTL_COMP_OPER values, since mOperator indexes this array.
    const Resolver sResolvers[DTL_COMP_OPER_COUNT] = { dtlGetFuncInfoIsEqual, dtlGetFuncInfoIsNotEqual,
        dtlGetFuncInfoIsLessThan, dtlGetFuncInfoIsLessThanEqual, dtlGetFuncInfoIsGreaterThan,
        dtlGetFuncInfoIsGreaterThanEqual };

    for( const Case & sCase : sCases )
    {
        Call   sCall( TypeOf( sCase.mLeft ), TypeOf( sCase.mRight ) );
        Errors sErrors;

        sCall.mArgs[0].mKeepType = ( sCase.mKeep == 1 ) ? 1 : 0;
        sCall.mArgs[1].mKeepType = ( sCase.mKeep == 2 ) ? 1 : 0;
        sCall.mArgs[1].mPropagate = 1;
        // The value 2 marks both sides, so it is tested here for the left and again below for the
        // right.
        if( sCase.mUndetermined == 0 || sCase.mUndetermined == 2 ) sCall.Undetermined( 0 );
        if( sCase.mUndetermined == 2 ) sCall.Undetermined( 1 );

        // Fatal on purpose: after a failed resolution the checks below would read the filler bytes
        // of mConv.
        ASSERT_EQ( STL_SUCCESS, sResolvers[sCase.mOperator]( &sCall.mInfo, NULL, NULL, &sErrors ) ) << sErrors.Message();
        dtlDataType sCL = TypeOf( sCase.mConvLeft );
        dtlDataType sCR = TypeOf( sCase.mConvRight );
        EXPECT_EQ( sCL, sCall.mConv[0].mType ) << sCase.mLeft << " " << sCase.mRight;
        EXPECT_EQ( sCR, sCall.mConv[1].mType ) << sCase.mLeft << " " << sCase.mRight;
        // The id packs left type, right type and operator as decimal fields, two digits each for
        // the last two. The expected value is built from the converted types, so an id made from
        // the declared types fails wherever a conversion took place.
        EXPECT_EQ( (stlInt32)( sCL * 10000 + sCR * 100 ) + sCase.mOperator, sCall.mInfo.mFuncId );
        EXPECT_EQ( DTL_TYPE_BOOLEAN, sCall.mInfo.mResultType );
        EXPECT_EQ( 1, sCall.mInfo.mResultFlag );

        /* any of the six getters hands out the operator the id encodes */
        for( stlInt32 sOp = 0; sOp < DTL_COMP_OPER_COUNT; sOp++ )
        {
            dtlBuiltInFunc sFunc = NULL;
            // The id alone has to select the function. The not-equal getter is given ids of other
            // operators too, and still has to return the table entry for sCase.mOperator.
            ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrIsNotEqual( sCall.mInfo.mFuncId, &sFunc, &sErrors ) );
            EXPECT_EQ( dtlCompOperArg2FuncList[sCL][sCR][sCase.mOperator], sFunc );
        }
    }
}

// INTEGER with NUMBER and no keep flag converts only the left side, so one call shows both
// outcomes: a new NUMBER with default attributes, and an operand whose type and attributes stay as
// they were.
TEST( CompareResolutionTest, KeptOperandKeepsItsAttributesAndConvertedOnesTakeTheDefaults )
{
    Call   sCall( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NUMBER );
    Errors sErrors;

    // Precision 10 differs from the 38 expected on the converted side, so the two sources of
    // attributes cannot be confused.
    sCall.mArgs[1].mInfo.mPrecision = 10;
    sCall.mArgs[1].mInfo.mScale = 2;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsEqual( &sCall.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 38, sCall.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( 10, sCall.mConv[1].mInfo.mPrecision );
    EXPECT_EQ( 2, sCall.mConv[1].mInfo.mScale );
    // 7 * 10000 + 7 * 100 + 0: NUMBER on both sides after conversion, with the equality operator.
    EXPECT_EQ( 70700, sCall.mInfo.mFuncId );
}

TEST( CompareResolutionTest, AnIntervalComparedWithTextComparesUnderItsOwnIndicator )
{
    Call   sCall( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_VARCHAR );
    Errors sErrors;

    // Only the interval side has an indicator to give. The text side becomes an interval too and
    // has to take over DAY, or the two would be read under different units.
    sCall.mArgs[0].mInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_DAY;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsEqual( &sCall.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_DAY, sCall.mConv[0].mInfo.mIntervalIndicator );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_DAY, sCall.mConv[1].mInfo.mIntervalIndicator );

    // The mirrored case: the interval is on the right, so its indicator has to travel to the
    // converted left side. It also covers a number as the other operand and the year-to-month
    // type.
    Call sRight( DTL_TYPE_NUMBER, DTL_TYPE_INTERVAL_YEAR_TO_MONTH );
    sRight.mArgs[1].mInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_MONTH;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsLessThan( &sRight.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_MONTH, sRight.mConv[0].mInfo.mIntervalIndicator );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_MONTH, sRight.mConv[1].mInfo.mIntervalIndicator );

    /* two intervals keep their own indicators */
    Call sBoth( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_INTERVAL_DAY_TO_SECOND );
    sBoth.mArgs[0].mInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_DAY;
    sBoth.mArgs[1].mInfo.mIntervalIndicator = DTL_INTERVAL_INDICATOR_SECOND;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsLessThan( &sBoth.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_DAY, sBoth.mConv[0].mInfo.mIntervalIndicator );
    EXPECT_EQ( DTL_INTERVAL_INDICATOR_SECOND, sBoth.mConv[1].mInfo.mIntervalIndicator );
}

// Covers a type that compares with nothing used here, two types that compare only with others, and
// an undetermined operand. Each must fail with the code, the message and an untouched function id.
TEST( CompareResolutionTest, NotComparableTypesFailWith12119NamingBoth )
{
    struct Case { const char * mLeft; const char * mRight; stlBool mUndetermined; const char * mMessage; };
    // The message uses the full type names in operand order. An undetermined operand is reported
    // as CHARACTER VARYING, the type it takes before the pair is looked up.
    const Case sCases[] =
    {
        { "BLOB", "INTEGER", STL_FALSE, "comparison is not applicable: BINARY LARGE OBJECT and NATIVE_INTEGER" },
        { "DATE", "TIME", STL_FALSE, "comparison is not applicable: DATE and TIME WITHOUT TIME ZONE" },
        { "NONE", "BLOB", STL_TRUE, "comparison is not applicable: CHARACTER VARYING and BINARY LARGE OBJECT" },
    };

    for( const Case & sCase : sCases )
    {
        Call   sCall( TypeOf( sCase.mLeft ), TypeOf( sCase.mRight ) );
        Errors sErrors;

        if( sCase.mUndetermined )
        {
            sCall.Undetermined( 0 );
        }
        // No valid id is negative, so finding -7 afterwards shows that the failing call left the
        // field alone.
        sCall.mInfo.mFuncId = -7;
        EXPECT_EQ( STL_FAILURE, dtlGetFuncInfoIsEqual( &sCall.mInfo, NULL, NULL, &sErrors ) );
        EXPECT_EQ( 12119, sErrors.Code() );
        EXPECT_EQ( sCase.mMessage, sErrors.Message() );
        EXPECT_EQ( -7, sCall.mInfo.mFuncId ) << "nothing is written on failure";
    }
}

// Resolves both null tests for one VARCHAR argument, then runs the functions by id. Only the
// length decides the answer: 0 counts as null, and the content byte plays no part.
TEST( NullTestResolutionTest, IsNullAndIsNotNullAnswerByLength )
{
    // The second argument is a placeholder, and mArgCount is lowered to 1 below before anything is
    // resolved.
    Call           sCall( DTL_TYPE_VARCHAR, DTL_TYPE_MAX );
    Errors         sErrors;
    dtlBuiltInFunc sFunc = NULL;
    stlUInt8       sByte = 7;
    stlUInt8       sArgByte = 0;
    dtlDataValue   sArg = { DTL_TYPE_VARCHAR, 1, 0, &sArgByte };
    dtlDataValue   sResult = { DTL_TYPE_BOOLEAN, 1, 0, &sByte };
    dtlDataValue * sArgs[1] = { &sArg };
    dtlFuncVector  sVector = MakeVector();

    sCall.mInfo.mArgCount = 1;
    // 17 is set so that the 4000 checked below can only come from the resolver. Unlike an
    // unchanged comparison operand, the argument does not carry its declared precision over.
    sCall.mArgs[0].mInfo.mPrecision = 17;
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsNull( &sCall.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 0, sCall.mInfo.mFuncId );
    EXPECT_EQ( DTL_TYPE_VARCHAR, sCall.mConv[0].mType );
    EXPECT_EQ( 4000, sCall.mConv[0].mInfo.mPrecision );
    EXPECT_EQ( DTL_TYPE_BOOLEAN, sCall.mInfo.mResultType );
    ASSERT_EQ( STL_SUCCESS, dtlGetFuncInfoIsNotNull( &sCall.mInfo, NULL, NULL, &sErrors ) );
    EXPECT_EQ( 1, sCall.mInfo.mFuncId );

    struct Case { stlInt32 mId; stlInt64 mLength; stlUInt8 mAnswer; };
    // Id 0 is IS NULL and id 1 IS NOT NULL, so each length appears twice with opposite answers.
    const Case sCases[] = { { 0, 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { 1, 1, 1 } };
    for( const Case & sCase : sCases )
    {
        // The IS NULL getter serves both ids, so here too the id picks the function.
        ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrIsNull( sCase.mId, &sFunc, &sErrors ) );
        sArg.mLength = sCase.mLength;
        // A wrong length is planted before each call, so the check for 1 proves that the function
        // set it.
        sResult.mLength = 9;
        ASSERT_EQ( STL_SUCCESS, sFunc( 1, sArgs, &sResult, NULL, &sVector, NULL, &sErrors ) );
        EXPECT_EQ( sCase.mAnswer, sByte ) << sCase.mId << " " << sCase.mLength;
        EXPECT_EQ( 1, sResult.mLength );
    }
}

} // namespace
