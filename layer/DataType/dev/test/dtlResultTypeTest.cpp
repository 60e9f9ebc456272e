/*
 * dtlResultTypeTest.cpp: result-type combination: the five type tables
 * against their declared rows, the attribute rules of each result type,
 * the interval rules and the folds of combining and conditional functions.
 */
#include <cstring>
#include <dtlTestSupport.h>
#include <dtlTypeNames.h>

using namespace dtltest;

namespace
{

// Checks how data types combine, at three levels: whole lookup tables, pairs of typed operands,
// and argument lists folded into one result. Table tests write the expected matrix as text rows
// and compare it cell by cell with the table under test. Pair and fold tests turn a result into a
// short string such as "NUMBER(12,2,0,0)" and a failure into "ERR" plus its code, in some cases
// with the message, so one expected string covers both outcomes. The cases are constant data and
// each test fills its own output variables, so the tests can run in any order.
#define NA  DTL_NOT_APPLICABLE

// Takes the table by reference to an array of fixed size, so a table with other dimensions does
// not compile. The whole square is compared, including the cells that no row mentions, which means
// a combination added to a table without a matching row shows up here. EXPECT_EQ does not stop the
// loop, so one run lists every differing pair by name.
void ExpectTable( const stlUInt32 ( &aTable )[DTL_TYPE_MAX][DTL_TYPE_MAX], const std::vector<std::string> & aRows,
                  const char * aName )
{
    auto sExpected = TypeTable( aRows );

    for( dtlDataType sFirst = 0; sFirst < DTL_TYPE_MAX; sFirst++ )
    {
        for( dtlDataType sSecond = 0; sSecond < DTL_TYPE_MAX; sSecond++ )
        {
            EXPECT_EQ( sExpected[sFirst][sSecond], aTable[sFirst][sSecond] )
                << aName << ": " << dtlDataTypeName[sFirst] << " with " << dtlDataTypeName[sSecond];
        }
    }
}

// In a row, the types before the colon are paired with the types after each equals sign, and the
// name before that sign is the result. "SMALLINT: ... DOUBLE = REAL DOUBLE" thus says that
// SMALLINT with REAL gives DOUBLE, not REAL. The comparison and the combining test both start from
// these rows, so an edit here changes what is expected of two tables.
const char * const NUMERIC_ROWS[] =
{
    "SMALLINT: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; DOUBLE = REAL DOUBLE; NUMBER = FLOAT NUMBER",
    "INTEGER: INTEGER = SMALLINT INTEGER; BIGINT = BIGINT; DOUBLE = REAL DOUBLE; NUMBER = FLOAT NUMBER",
    "BIGINT: BIGINT = SMALLINT INTEGER BIGINT; DOUBLE = REAL DOUBLE; NUMBER = FLOAT NUMBER",
    "REAL: REAL = REAL; DOUBLE = SMALLINT INTEGER BIGINT DOUBLE FLOAT NUMBER",
    "DOUBLE: DOUBLE = SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER",
    "FLOAT: NUMBER = SMALLINT INTEGER BIGINT NUMBER; DOUBLE = REAL DOUBLE; FLOAT = FLOAT",
    "NUMBER: NUMBER = SMALLINT INTEGER BIGINT FLOAT NUMBER; DOUBLE = REAL DOUBLE",
};

// The rows for one type may be spread over several strings: SMALLINT has its numeric partners in
// NUMERIC_ROWS and its text and interval partners in a grouped row below. The entries have to add
// up to one line of the matrix. Text adapts to its partner here, so VARCHAR with INTEGER compares
// as NUMBER and VARCHAR with REAL as DOUBLE.
TEST( ResultTypeTableTest, ComparisonTableFollowsItsRows )
{
    // Copied into strings because ExpectTable takes a vector of them, and because the further rows
    // are appended to the copy while the shared array stays unchanged.
    std::vector<std::string> sRows( std::begin( NUMERIC_ROWS ), std::end( NUMERIC_ROWS ) );
    const std::vector<std::string> sMore =
    {
        "BOOLEAN: BOOLEAN = BOOLEAN CHAR VARCHAR LONGVARCHAR",
        "SMALLINT INTEGER BIGINT FLOAT NUMBER: NUMBER = CHAR VARCHAR LONGVARCHAR; IYM = IYM; IDS = IDS",
        "REAL DOUBLE: DOUBLE = CHAR VARCHAR LONGVARCHAR",
        "CHAR VARCHAR LONGVARCHAR: BOOLEAN = BOOLEAN; NUMBER = SMALLINT INTEGER BIGINT FLOAT NUMBER; "
        "DOUBLE = REAL DOUBLE; = DATE TIME TIMESTAMP TIMETZ TIMESTAMPTZ IYM IDS ROWID",
        "CHAR: CHAR = CHAR; VARCHAR = VARCHAR; LONGVARCHAR = LONGVARCHAR",
        "VARCHAR: VARCHAR = CHAR VARCHAR; LONGVARCHAR = LONGVARCHAR",
        "LONGVARCHAR: LONGVARCHAR = CHAR VARCHAR LONGVARCHAR",
        "BINARY: BINARY = BINARY; VARBINARY = VARBINARY; LONGVARBINARY = LONGVARBINARY",
        "VARBINARY: VARBINARY = BINARY VARBINARY; LONGVARBINARY = LONGVARBINARY",
        "LONGVARBINARY: LONGVARBINARY = BINARY VARBINARY LONGVARBINARY",
        "DATE: DATE = CHAR VARCHAR LONGVARCHAR DATE; TIMESTAMP = TIMESTAMP; TIMESTAMPTZ = TIMESTAMPTZ",
        "TIME: TIME = CHAR VARCHAR LONGVARCHAR TIME; TIMETZ = TIMETZ",
        "TIMESTAMP: TIMESTAMP = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP; TIMESTAMPTZ = TIMESTAMPTZ",
        "TIMETZ: TIMETZ = CHAR VARCHAR LONGVARCHAR TIME TIMETZ",
        "TIMESTAMPTZ: TIMESTAMPTZ = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "IYM: IYM = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM",
        "IDS: IDS = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IDS",
        "ROWID: ROWID = CHAR VARCHAR LONGVARCHAR ROWID",
    };
    sRows.insert( sRows.end(), sMore.begin(), sMore.end() );
    ExpectTable( dtlComparisonResultTypeCombination, sRows, "comparison" );
}

// Unlike the comparison table, no row here joins text with numbers, dates or intervals. The long
// types stand alone as well: LONGVARCHAR combines only with itself, although comparison accepts it
// with CHAR and VARCHAR, and LONGVARBINARY follows the same pattern.
TEST( ResultTypeTableTest, CombiningTableKeepsEachFamilyApart )
{
    std::vector<std::string> sRows( std::begin( NUMERIC_ROWS ), std::end( NUMERIC_ROWS ) );
    const std::vector<std::string> sMore =
    {
        "BOOLEAN: BOOLEAN = BOOLEAN",
        "CHAR: CHAR = CHAR; VARCHAR = VARCHAR", "VARCHAR: VARCHAR = CHAR VARCHAR", "LONGVARCHAR: LONGVARCHAR = LONGVARCHAR",
        "BINARY: BINARY = BINARY; VARBINARY = VARBINARY", "VARBINARY: VARBINARY = BINARY VARBINARY",
        "LONGVARBINARY: LONGVARBINARY = LONGVARBINARY",
        "DATE: DATE = DATE; TIMESTAMP = TIMESTAMP; TIMESTAMPTZ = TIMESTAMPTZ",
        "TIMESTAMP: TIMESTAMP = DATE TIMESTAMP; TIMESTAMPTZ = TIMESTAMPTZ",
        "TIME: TIME = TIME; TIMETZ = TIMETZ", "TIMETZ: TIMETZ = TIME TIMETZ",
        "TIMESTAMPTZ: TIMESTAMPTZ = DATE TIMESTAMP TIMESTAMPTZ",
        "IYM: IYM = IYM", "IDS: IDS = IDS", "ROWID: ROWID = ROWID",
    };
    sRows.insert( sRows.end(), sMore.begin(), sMore.end() );
    ExpectTable( dtlResultTypeCombination, sRows, "combination" );
}

// Order matters in this table: DATE with TIMESTAMP gives DATE, while TIMESTAMP with DATE gives
// TIMESTAMP. NUMERIC_ROWS cannot be reused, because FLOAT with FLOAT becomes NUMBER here and stays
// FLOAT there. Two CHAR operands give VARCHAR, and two BINARY operands give VARBINARY.
TEST( ResultTypeTableTest, ConditionalTableFollowsItsRows )
{
    // Partners that the text rows accept. LONGVARCHAR is left out because its result differs by
    // row: with CHAR or VARCHAR it needs an entry of its own that yields LONGVARCHAR.
    const std::string sBranches = "BOOLEAN SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR DATE TIME "
                                  "TIMESTAMP TIMETZ TIMESTAMPTZ IYM IDS ROWID";
    const std::vector<std::string> sRows =
    {
        "BOOLEAN: BOOLEAN = BOOLEAN CHAR VARCHAR LONGVARCHAR",
        "SMALLINT: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; DOUBLE = REAL DOUBLE; "
        "NUMBER = FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS",
        "INTEGER: INTEGER = SMALLINT INTEGER; BIGINT = BIGINT; DOUBLE = REAL DOUBLE; "
        "NUMBER = FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS",
        "BIGINT: BIGINT = SMALLINT INTEGER BIGINT; DOUBLE = REAL DOUBLE; "
        "NUMBER = FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS",
        "REAL: REAL = REAL; DOUBLE = SMALLINT INTEGER BIGINT DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR",
        "DOUBLE: DOUBLE = SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR",
        "FLOAT NUMBER: NUMBER = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS; "
        "DOUBLE = REAL DOUBLE",
        "CHAR VARCHAR: VARCHAR = " + sBranches + "; LONGVARCHAR = LONGVARCHAR",
        "LONGVARCHAR: LONGVARCHAR = " + sBranches + " LONGVARCHAR",
        "BINARY VARBINARY: VARBINARY = BINARY VARBINARY; LONGVARBINARY = LONGVARBINARY",
        "LONGVARBINARY: LONGVARBINARY = BINARY VARBINARY LONGVARBINARY",
        "DATE: DATE = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "TIME: TIME = CHAR VARCHAR LONGVARCHAR TIME TIMETZ",
        "TIMESTAMP: TIMESTAMP = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "TIMETZ: TIMETZ = CHAR VARCHAR LONGVARCHAR TIME TIMETZ",
        "TIMESTAMPTZ: TIMESTAMPTZ = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "IYM: IYM = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM",
        "IDS: IDS = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IDS",
        "ROWID: ROWID = CHAR VARCHAR LONGVARCHAR ROWID",
    };
    ExpectTable( dtlConditionalFuncResultTypeCombination, sRows, "conditional" );
}

// These two tables often keep the narrower type instead of widening: BIGINT with SMALLINT gives
// SMALLINT. They are not symmetric either, since the SMALLINT row lists no BIGINT partner.
TEST( ResultTypeTableTest, ArgumentTypeTablesFollowTheirRows )
{
    // Rows on which both tables agree. Each list below starts as a copy of them and then appends
    // its own rows, so a change here applies to both expectations.
    const std::vector<std::string> sTail =
    {
        "BOOLEAN: BOOLEAN = BOOLEAN CHAR VARCHAR LONGVARCHAR",
        "SMALLINT: SMALLINT = SMALLINT", "INTEGER: SMALLINT = SMALLINT; INTEGER = INTEGER",
        "BIGINT: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT",
        "FLOAT: FLOAT = FLOAT",
        "TIMETZ: TIMETZ = CHAR VARCHAR LONGVARCHAR TIME TIMETZ",
        "TIMESTAMPTZ: TIMESTAMPTZ = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "IYM: IYM = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM",
        "IDS: IDS = SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IDS",
        "ROWID: ROWID = CHAR VARCHAR LONGVARCHAR ROWID",
    };
    std::vector<std::string> sComparison = sTail;
    const std::vector<std::string> sComparisonRows =
    {
        "REAL: SMALLINT = SMALLINT; REAL = REAL",
        "DOUBLE: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; REAL = REAL; DOUBLE = DOUBLE; FLOAT = FLOAT; "
        "NUMBER = NUMBER CHAR VARCHAR LONGVARCHAR",
        "NUMBER: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; FLOAT = FLOAT; "
        "NUMBER = NUMBER CHAR VARCHAR LONGVARCHAR",
        "CHAR: CHAR = CHAR", "VARCHAR: CHAR = CHAR; VARCHAR = VARCHAR",
        "LONGVARCHAR: CHAR = CHAR; VARCHAR = VARCHAR; LONGVARCHAR = LONGVARCHAR",
        "BINARY: BINARY = BINARY", "VARBINARY: BINARY = BINARY; VARBINARY = VARBINARY",
        "LONGVARBINARY: BINARY = BINARY; VARBINARY = VARBINARY; LONGVARBINARY = LONGVARBINARY",
        "DATE: DATE = CHAR VARCHAR LONGVARCHAR DATE", "TIME: TIME = CHAR VARCHAR LONGVARCHAR TIME",
        "TIMESTAMP: TIMESTAMP = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP",
    };
    sComparison.insert( sComparison.end(), sComparisonRows.begin(), sComparisonRows.end() );
    ExpectTable( dtlComparisonFuncArgType, sComparison, "comparison argument" );

    std::vector<std::string> sConditional = sTail;
    // Differs from the comparison rows in several places: DOUBLE or NUMBER with FLOAT gives NUMBER
    // rather than FLOAT, VARCHAR accepts numbers and dates, and DATE accepts TIMESTAMP. There is
    // no CHAR or BINARY row, which matches the conditional result table, where neither type occurs
    // as a result.
    const std::vector<std::string> sConditionalRows =
    {
        "REAL: REAL = REAL",
        "DOUBLE: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; REAL = REAL; "
        "DOUBLE = DOUBLE CHAR VARCHAR LONGVARCHAR; NUMBER = FLOAT NUMBER",
        "NUMBER: SMALLINT = SMALLINT; INTEGER = INTEGER; BIGINT = BIGINT; "
        "NUMBER = FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS",
        "VARCHAR: VARCHAR = BOOLEAN SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER VARCHAR DATE TIME TIMESTAMP "
        "TIMETZ TIMESTAMPTZ IYM IDS ROWID; CHAR = CHAR",
        "LONGVARCHAR: LONGVARCHAR = BOOLEAN SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER LONGVARCHAR DATE TIME "
        "TIMESTAMP TIMETZ TIMESTAMPTZ IYM IDS ROWID; CHAR = CHAR; VARCHAR = VARCHAR",
        "VARBINARY: BINARY = BINARY; VARBINARY = VARBINARY",
        "LONGVARBINARY: BINARY = BINARY; VARBINARY = VARBINARY; LONGVARBINARY = LONGVARBINARY",
        "DATE: DATE = CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ",
        "TIME: TIME = CHAR VARCHAR LONGVARCHAR TIME TIMETZ",
        "TIMESTAMP: TIMESTAMP = CHAR VARCHAR LONGVARCHAR TIMESTAMP TIMESTAMPTZ; DATE = DATE",
    };
    sConditional.insert( sConditional.end(), sConditionalRows.begin(), sConditionalRows.end() );
    ExpectTable( dtlConditionalFuncCompareArgType, sConditional, "conditional argument" );
}

// Builds attributes with only the precision required; the scale defaults to not applicable, and
// the unit and indicator to 0. The fixed 111 and 222 fill the buffer size and the text size, and
// RunPair later uses them to detect whether a combine function wrote to those fields. The
// initializer is positional, so its order has to follow the fields of dtlFuncDataTypeInfo.
dtlFuncDataTypeInfo Info( stlInt64 aPrecision, stlInt64 aScale = NA, stlInt32 aUnit = 0, stlInt32 aIndicator = 0 )
{
    return dtlFuncDataTypeInfo{ aPrecision, aScale, aUnit, aIndicator, 111, 222 };
}

// Renders name(precision,scale,unit,indicator), with a dash for a precision or scale that does not
// apply. The buffer and text sizes are not shown, so a comparison of these strings says nothing
// about them.
std::string Show( dtlDataType aType, const dtlFuncDataTypeInfo & aInfo )
{
    auto sNum = []( stlInt64 aValue ) { return ( aValue == NA ) ? std::string( "-" ) : std::to_string( aValue ); };
    std::string sName = "?";
    // TypeNames is keyed by name, so finding the name of a type means searching by value. The
    // result is the short test name, such as IYM, and not the long form from dtlDataTypeName that
    // error messages use. A type without an entry keeps the question mark.
    for( auto & sEntry : TypeNames() )
    {
        if( sEntry.second == aType ) sName = sEntry.first;
    }
    return sName + "(" + sNum( aInfo.mPrecision ) + "," + sNum( aInfo.mScale ) + "," +
        std::to_string( aInfo.mStringLengthUnit ) + "," + std::to_string( aInfo.mIntervalIndicator ) + ")";
}

// One pair of operands and the string RunPair should return for it: either the form built by Show,
// or "ERR", the code, a space and the message. The type names have to be ones that TypeOf can
// resolve.
struct PairCase
{
    const char *        mFirst;
    dtlFuncDataTypeInfo mFirstInfo;
    const char *        mSecond;
    dtlFuncDataTypeInfo mSecondInfo;
    const char *        mExpected;
};

// Signature shared by the comparison and the combining function, which lets RunPair drive both.
typedef stlStatus (*Combine)( dtlDataType, const dtlFuncDataTypeInfo *, dtlDataType, const dtlFuncDataTypeInfo *,
                              dtlDataType *, dtlFuncDataTypeInfo *, stlInt32 *, stlErrorStack * );

// The outputs start with marker values instead of zeros. If a function succeeded without setting
// the precision, scale or unit, the string would carry a 7 that matches no expected result. On
// failure the outputs are not examined; only the code and message are returned.
std::string RunPair( Combine aCombine, const PairCase & aCase )
{
    dtlDataType         sType = 99;
    dtlFuncDataTypeInfo sInfo = Info( 7, 7, 7, 7 );   /* buffer 111, text 222 */
    stlInt32            sRadix = -1;
    Errors              sErrors;

    if( aCombine( TypeOf( aCase.mFirst ), &aCase.mFirstInfo, TypeOf( aCase.mSecond ), &aCase.mSecondInfo, &sType,
                  &sInfo, &sRadix, &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() ) + " " + sErrors.Message();
    }
    // Combining settles the type and its attributes but must leave both sizes alone, so the 111
    // and 222 from Info have to survive the call.
    EXPECT_EQ( 111, sInfo.mBufferSize ) << "the buffer size stays as it was";
    EXPECT_EQ( 222, sInfo.mTextSize ) << "the text size stays as it was";
    // The radix must be the one defined for the result type. The index relies on a successful call
    // having replaced the initial 99 with a real type id.
    EXPECT_EQ( gDataTypeDefinition[sType].mNumPrecRadix, sRadix );
    return Show( sType, sInfo );
}

// Covers the attributes that go with the comparison result. Text brings no usable precision of its
// own, so TIMESTAMP(2) with VARCHAR goes to 6, while DATE with TIMESTAMP(3) keeps 3. CHAR lengths
// 5 and 8 give the larger one, and units 2 and 1 give 1.
TEST( ResultTypeAttrTest, ComparisonCombinationAttributes )
{
    // Intervals with the same indicator take the larger values: two SECOND intervals of (2,3) and
    // (4,5) give (4,5). With different indicators the leading precision is at least 6, so 2 and 4
    // give 6 but 9 and 4 give 9, and the indicator changes to one for the combined range, as YEAR
    // with MONTH gives 7 where YEAR alone shows 1. A number matches an interval of a single field
    // such as YEAR, but YEAR TO MONTH is refused.
    const PairCase sCases[] =
    {
        { "TIMESTAMP", Info( 2 ), "VARCHAR", Info( 10, NA, 1 ), "TIMESTAMP(6,-,0,0)" },
        { "DATE", Info( NA ), "TIMESTAMP", Info( 3 ), "TIMESTAMP(3,-,0,0)" },
        { "CHAR", Info( 5, NA, 2 ), "CHAR", Info( 8, NA, 1 ), "CHAR(8,-,1,0)" },
        { "VARCHAR", Info( 10, NA, 2 ), "DATE", Info( NA ), "DATE(-,-,0,0)" },
        { "INTEGER", Info( 31 ), "VARCHAR", Info( 3, NA, 2 ), "NUMBER(38,-,0,0)" },
        { "VARBINARY", Info( 10 ), "BINARY", Info( 30 ), "VARBINARY(30,-,0,0)" },
        { "IDS", Info( 2, 3, 0, DTL_INTERVAL_INDICATOR_DAY ), "VARCHAR", Info( 4, NA, 1 ), "IDS(6,6,0,3)" },
        { "INTEGER", Info( 31 ), "IYM", Info( 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR ), "IYM(6,-,0,1)" },
        { "INTEGER", Info( 31 ), "IYM", Info( 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ),
          "ERR12185 NATIVE_INTEGER and INTERVAL cannot be matched" },
        { "IYM", Info( 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR ), "IYM", Info( 4, NA, 0, DTL_INTERVAL_INDICATOR_MONTH ),
          "IYM(6,-,0,7)" },
        { "IYM", Info( 9, NA, 0, DTL_INTERVAL_INDICATOR_YEAR ), "IYM", Info( 4, NA, 0, DTL_INTERVAL_INDICATOR_YEAR ),
          "IYM(9,-,0,1)" },
        { "IDS", Info( 2, 3, 0, DTL_INTERVAL_INDICATOR_DAY ), "IDS", Info( 4, 5, 0, DTL_INTERVAL_INDICATOR_MINUTE ),
          "IDS(6,6,0,9)" },
        { "IDS", Info( 2, 3, 0, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ), "IDS",
          Info( 4, 5, 0, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND ), "IDS(6,5,0,10)" },
        { "IDS", Info( 9, 3, 0, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND ), "IDS",
          Info( 4, 1, 0, DTL_INTERVAL_INDICATOR_SECOND ), "IDS(9,3,0,10)" },
        { "IDS", Info( 2, 3, 0, DTL_INTERVAL_INDICATOR_SECOND ), "IDS", Info( 4, 5, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          "IDS(4,5,0,6)" },
        { "BLOB", Info( NA ), "BLOB", Info( NA ), "ERR12185 BINARY LARGE OBJECT and BINARY LARGE OBJECT cannot be matched" },
    };

    for( const PairCase & sCase : sCases )
    {
        EXPECT_EQ( sCase.mExpected, RunPair( dtlGetComparisonResultTypeCombination, sCase ) )
            << sCase.mFirst << " with " << sCase.mSecond;
    }
}

// Fixed-length types survive only when both sides agree: CHAR(10) in units 1 and 2 becomes
// VARCHAR(10), and BINARY(3) with BINARY(4) becomes VARBINARY(4). Attributes are validated too, so
// a precision of 99 fails although NUMBER and INTEGER do combine.
TEST( ResultTypeAttrTest, CombiningFunctionAttributes )
{
    // The NUMBER results keep room for the integer digits and the scale of both sides.
    // NUMBER(10,2) has 8 integer digits and INTEGER needs 10, so 10 + 2 gives NUMBER(12,2).
    // NUMBER(3,-2) reaches 5 integer digits, as does SMALLINT, hence NUMBER(5,0). For (38,10) with
    // (38,0) the sum would be 48, and the result falls back to precision 38 without a scale.
    const PairCase sCases[] =
    {
        { "CHAR", Info( 10, NA, 1 ), "CHAR", Info( 10, NA, 2 ), "VARCHAR(10,-,1,0)" },
        { "CHAR", Info( 5, NA, 2 ), "CHAR", Info( 5, NA, 2 ), "CHAR(5,-,2,0)" },
        { "NUMBER", Info( 10, 2 ), "INTEGER", Info( 31 ), "NUMBER(12,2,0,0)" },
        { "NUMBER", Info( 38, 10 ), "NUMBER", Info( 38, 0 ), "NUMBER(38,-,0,0)" },
        { "NUMBER", Info( 5, 2 ), "FLOAT", Info( 10 ), "NUMBER(5,-,0,0)" },
        { "SMALLINT", Info( 15 ), "NUMBER", Info( 3, -2 ), "NUMBER(5,0,0,0)" },
        { "FLOAT", Info( 10 ), "FLOAT", Info( 60 ), "FLOAT(60,-,0,0)" },
        { "BINARY", Info( 3 ), "BINARY", Info( 3 ), "BINARY(3,-,0,0)" },
        { "BINARY", Info( 3 ), "BINARY", Info( 4 ), "VARBINARY(4,-,0,0)" },
        { "TIME", Info( 2 ), "TIMETZ", Info( 5 ), "TIMETZ(5,-,0,0)" },
        { "NUMBER", Info( 99 ), "INTEGER", Info( 31 ), "ERR12179" },
        { "CHAR", Info( 5 ), "INTEGER", Info( 31 ), "ERR12185 CHARACTER and NATIVE_INTEGER cannot be matched" },
    };

    for( const PairCase & sCase : sCases )
    {
        std::string sGot = RunPair( dtlGetResultTypeCombination, sCase );
        // Only as many characters as the expected string has are compared, which lets "ERR12179"
        // stand without its message. A successful result is still compared in full because it ends
        // at the closing parenthesis. The message prints the uncut string.
        EXPECT_EQ( sCase.mExpected, sGot.substr( 0, std::string( sCase.mExpected ).size() ) )
            << sCase.mFirst << " with " << sCase.mSecond << ": " << sGot;
    }
}

// Compact form of one function argument, an aggregate so that the case tables can write it as a
// brace list. Args expands it into the structure the fold functions take.
struct Arg
{
    const char *        mType;
    dtlFuncDataTypeInfo mInfo;
    stlUInt8            mUndetermined;
    stlUInt8            mPropagate;
};

std::vector<dtlFuncArgInfo> Args( std::initializer_list<Arg> aArgs )
{
    std::vector<dtlFuncArgInfo> sArgs;
    for( const Arg & sArg : aArgs )
    {
        // Value-initialized, so fields not assigned below are zero rather than indeterminate.
        dtlFuncArgInfo sInfo{};
        sInfo.mType = TypeOf( sArg.mType );
        sInfo.mInfo = sArg.mInfo;
        sInfo.mUndetermined = sArg.mUndetermined;
        // Takes the same flag as mUndetermined, so in these tests the two fields have equal values
        // for each argument.
        sInfo.mUndeterminedPropagate = sArg.mUndetermined;
        sInfo.mPropagate = sArg.mPropagate;
        sArgs.push_back( sInfo );
    }
    return sArgs;
}

// Folds a list from left to right as far as types are known. INTEGER, an undetermined argument and
// NUMBER(10,2) give NUMBER(12,2), the same as the pair without the middle one. If no argument has
// a type, the result is VARCHAR(4000). Both output flags are set as soon as one argument carries
// the corresponding input flag.
TEST( ResultTypeFoldTest, CombiningFoldSkipsUndeterminedArgumentsAndDefaultsToVarchar )
{
    struct Case { std::vector<dtlFuncArgInfo> mArgs; const char * mExpected; stlUInt8 mPropagate; stlUInt8 mUndetermined; };
    const Case sCases[] =
    {
        { Args( { { "NONE", Info( NA ), 1, 0 }, { "NONE", Info( NA ), 1, 1 } } ), "VARCHAR(4000,-,1,0)", 1, 1 },
        { Args( { { "INTEGER", Info( 31 ), 0, 0 }, { "NONE", Info( NA ), 1, 0 }, { "NUMBER", Info( 10, 2 ), 0, 0 } } ),
          "NUMBER(12,2,0,0)", 0, 1 },
        { Args( { { "CHAR", Info( 5, NA, 2 ), 0, 1 } } ), "CHAR(5,-,2,0)", 1, 0 },
        { Args( { { "CHAR", Info( 5, NA, 2 ), 0, 0 }, { "DATE", Info( NA ), 0, 0 } } ),
          "ERR12185", 0, 0 },
    };

    for( const Case & sCase : sCases )
    {
        dtlDataType         sType;
        dtlFuncDataTypeInfo sInfo;
        // Neither flag can legitimately be 9, so an output that was not written fails the
        // comparison below. The type and attributes start without values and are read only after
        // the call has succeeded.
        stlUInt8            sPropagate = 9;
        stlUInt8            sUndetermined = 9;
        Errors              sErrors;

        if( dtlGetResultTypeForResultTypeCombinationFunc( (stlInt32)sCase.mArgs.size(), sCase.mArgs.data(), &sType,
                                                          &sInfo, &sPropagate, &sUndetermined, &sErrors ) != STL_SUCCESS )
        {
            // Only the code is compared for a failed fold, and the remaining checks are skipped
            // because the outputs carry no expected result.
            EXPECT_EQ( sCase.mExpected, "ERR" + std::to_string( sErrors.Code() ) );
            continue;
        }
        EXPECT_EQ( sCase.mExpected, Show( sType, sInfo ) );
        EXPECT_EQ( sCase.mPropagate, sPropagate );
        EXPECT_EQ( sCase.mUndetermined, sUndetermined );
    }
}

// The first branch leads and later ones can widen it: CHAR(5) followed by INTEGER becomes
// VARCHAR(11), long enough for -2147483648, and keeps unit 2. An incompatible later branch is
// reported by its position together with the type it should have had.
TEST( ResultTypeFoldTest, ConditionalFoldWidensTheFirstBranchAndNamesTheExpectedType )
{
    struct Case { std::vector<dtlFuncArgInfo> mArgs; const char * mExpected; stlUInt8 mUndetermined; };
    // Positions in the messages count from 1 and include undetermined arguments, so in DATE, NONE,
    // INTEGER the failing one is argument[3]. An undetermined VARCHAR followed by NUMBER(10,2)
    // gives NUMBER without a scale at precision 38, not NUMBER(10,2). YEAR with an INTEGER keeps
    // its precision of 2 here, whereas the comparison rule raises it to 6.
    const Case sCases[] =
    {
        /* an undetermined first branch still names a type id, which is checked */
        { Args( { { "VARCHAR", Info( NA ), 1, 0 }, { "NONE", Info( NA ), 1, 0 } } ), "VARCHAR(4000,-,1,0)", 1 },
        { Args( { { "VARCHAR", Info( NA ), 1, 0 }, { "NUMBER", Info( 10, 2 ), 0, 0 } } ), "NUMBER(38,-,0,0)", 1 },
        { Args( { { "NONE", Info( NA ), 1, 0 } } ), "ERR12118 inconsistent datatype of function parameters: N/A", 1 },
        { Args( { { "CHAR", Info( 5, NA, 2 ), 0, 0 }, { "INTEGER", Info( 31 ), 0, 0 } } ), "VARCHAR(11,-,2,0)", 0 },
        { Args( { { "INTEGER", Info( 31 ), 0, 0 }, { "SMALLINT", Info( 15 ), 0, 0 } } ), "INTEGER(31,-,0,0)", 0 },
        { Args( { { "TIMESTAMP", Info( 3 ), 0, 0 }, { "DATE", Info( NA ), 0, 0 } } ), "TIMESTAMP(3,-,0,0)", 0 },
        { Args( { { "IYM", Info( 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR ), 0, 0 }, { "INTEGER", Info( 31 ), 0, 0 } } ),
          "IYM(2,-,0,1)", 0 },
        { Args( { { "IYM", Info( 2, NA, 0, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ), 0, 0 },
                  { "INTEGER", Info( 31 ), 0, 0 } } ),
          "ERR12131 inconsistent datatypes: argument[2] expected INTERVAL YEAR TO MONTH", 0 },
        { Args( { { "DATE", Info( NA ), 0, 0 }, { "NONE", Info( NA ), 1, 0 }, { "INTEGER", Info( 31 ), 0, 0 } } ),
          "ERR12131 inconsistent datatypes: argument[3] expected DATE", 0 },
        { Args( { { "CLOB", Info( NA ), 0, 0 } } ),
          "ERR12118 inconsistent datatype of function parameters: CHARACTER LARGE OBJECT", 0 },
    };

    for( const Case & sCase : sCases )
    {
        dtlDataType         sType;
        dtlFuncDataTypeInfo sInfo;
        stlUInt8            sPropagate = 9;
        stlUInt8            sUndetermined = 9;
        Errors              sErrors;

        if( dtlGetResultTypeForConditionalFunc( (stlInt32)sCase.mArgs.size(), sCase.mArgs.data(), &sType, &sInfo,
                                                &sPropagate, &sUndetermined, &sErrors ) != STL_SUCCESS )
        {
            // Unlike the combining fold, the whole message is compared, since the argument
            // position and the expected type name are part of what is being tested.
            EXPECT_EQ( sCase.mExpected, "ERR" + std::to_string( sErrors.Code() ) + " " + sErrors.Message() );
            continue;
        }
        EXPECT_EQ( sCase.mExpected, Show( sType, sInfo ) );
        EXPECT_EQ( sCase.mUndetermined, sUndetermined ) << sCase.mExpected;
    }
}

// Walks every type id below DTL_TYPE_MAX, so a newly added type is expected to be usable as a key
// unless it is also listed among the exceptions here.
TEST( ResultTypeFoldTest, KeyCompareExcludesTheLongAndLargeTypes )
{
    for( dtlDataType sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        stlBool sLong = ( sType == DTL_TYPE_LONGVARCHAR || sType == DTL_TYPE_CLOB || sType == DTL_TYPE_LONGVARBINARY ||
                          sType == DTL_TYPE_BLOB );
        EXPECT_EQ( !sLong, dtlCheckKeyCompareType( sType ) ) << dtlDataTypeName[sType];
    }
}

} // namespace
