/*
 * dtlOperCastTest.cpp: CAST: the cast table against the declared matrix,
 * applicability and resolution, the no-data-loss table, and the casts of
 * numbers, intervals, characters and binaries (Python's decimal as the
 * oracle of the NUMBER roundings, PostgreSQL of the numeric casts).
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <dtlNumericTestSupport.h>
#include <dtlDateTime.h>
#include <dtlTypeNames.h>

using namespace dtltest;

namespace
{

// NA marks an attribute that a type lacks or a case leaves open. For NUMBER it changes the result:
// Number( 3 ) leaves the scale at NA and 12345 keeps three significant digits, 12300, while
// Number( 4, 1 ) fixes the scale and the same value overflows.
#define NA  DTL_NOT_APPLICABLE

// Turns a blank-separated list of type names into a set. Order and repeats are lost, which suits
// the tables below, where every source of a row is paired with every target of that row.
std::set<dtlDataType> Types( const std::string & aList )
{
    auto sList = TypeList( aList );
    return std::set<dtlDataType>( sList.begin(), sList.end() );
}

/* The cast matrix as declared: sources and their targets. */
const std::vector<std::pair<std::string, std::string>> CAST_MATRIX =
{
    { "BOOLEAN", "BOOLEAN CHAR VARCHAR LONGVARCHAR" },
    { "SMALLINT INTEGER BIGINT", "SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS" },
    { "REAL DOUBLE", "SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR" },
    { "FLOAT NUMBER", "SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM IDS" },
    { "CHAR LONGVARCHAR", "BOOLEAN SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR DATE "
                          "TIME TIMESTAMP TIMETZ TIMESTAMPTZ IYM IDS ROWID" },
    { "VARCHAR", "BOOLEAN SMALLINT INTEGER BIGINT REAL DOUBLE FLOAT NUMBER CHAR VARCHAR LONGVARCHAR DATE "
                 "TIME TIMESTAMP TIMETZ TIMESTAMPTZ IYM IDS ROWID BINARY VARBINARY LONGVARBINARY" },
    { "BINARY VARBINARY LONGVARBINARY", "BINARY VARBINARY LONGVARBINARY" },
    { "DATE", "CHAR VARCHAR LONGVARCHAR DATE TIMESTAMP TIMESTAMPTZ" },
    { "TIME", "CHAR VARCHAR LONGVARCHAR TIME TIMETZ" },
    { "TIMESTAMP", "CHAR VARCHAR LONGVARCHAR DATE TIME TIMESTAMP TIMESTAMPTZ" },
    { "TIMETZ", "CHAR VARCHAR LONGVARCHAR TIME TIMETZ" },
    { "TIMESTAMPTZ", "CHAR VARCHAR LONGVARCHAR DATE TIME TIMESTAMP TIMETZ TIMESTAMPTZ" },
    { "IYM", "SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IYM" },
    { "IDS", "SMALLINT INTEGER BIGINT FLOAT NUMBER CHAR VARCHAR LONGVARCHAR IDS" },
    { "ROWID", "CHAR VARCHAR LONGVARCHAR ROWID" }
};

// Expands the declared rows into single pairs, then walks the full square of type numbers instead
// of the pairs alone. That way a built-in in a cell nobody declared fails just like a missing one.
TEST( CastTableTest, EveryCellOfTheMatrixAndNoOtherHoldsABuiltIn )
{
    std::set<std::pair<dtlDataType, dtlDataType>> sExpected;
    std::set<dtlBuiltInFunc>                      sDistinct;
    stlInt32                                      sFilled = 0;

    // A row stands for a cross product: "FLOAT NUMBER" with its 12 targets gives 24 pairs. The set
    // keeps a pair once even if two rows should name it, so its size can be compared with the
    // number of filled cells.
    for( auto & sRow : CAST_MATRIX )
    {
        for( dtlDataType sSource : Types( sRow.first ) )
        {
            for( dtlDataType sTarget : Types( sRow.second ) )
            {
                sExpected.insert( { sSource, sTarget } );
            }
        }
    }
    // Types that no row mentions are visited too, and their whole row and column are then expected
    // to be empty.
    for( dtlDataType sSource = 0; sSource < DTL_TYPE_MAX; sSource++ )
    {
        for( dtlDataType sTarget = 0; sTarget < DTL_TYPE_MAX; sTarget++ )
        {
            dtlBuiltInFunc sFunc = NULL;
            Errors         sErrors;

            // Both sides are reduced to a yes or no here; which function sits in the cell is
            // checked by the lookup that follows.
            EXPECT_EQ( sExpected.count( { sSource, sTarget } ) == 1, dtlCastFunctionList[sSource][sTarget] != NULL )
                << dtlDataTypeName[sSource] << " to " << dtlDataTypeName[sTarget];
            // A cast's function id is source * 100 + target, so target numbers must stay below 100
            // for ids to be unique. The lookup has to succeed for an empty cell as well and then
            // hand back NULL, not an error.
            ASSERT_EQ( STL_SUCCESS, dtlGetFuncPtrCast( (stlInt32)( sSource * 100 + sTarget ), &sFunc, &sErrors ) );
            EXPECT_EQ( dtlCastFunctionList[sSource][sTarget], sFunc );
            if( sFunc != NULL )
            {
                // Filled cells are counted from what the lookup returned, while the set collects
                // the different functions; the gap between the two numbers is the amount of
                // sharing checked at the end.
                sFilled++;
                sDistinct.insert( sFunc );
            }
        }
    }
    // Equal totals tie the lookup by id to the declared matrix, independently of the cell by cell
    // comparison.
    EXPECT_EQ( (stlInt32)sExpected.size(), sFilled );
    /* FLOAT and NUMBER share: as sources all their built-ins, as targets one built-in per source */
    EXPECT_EQ( dtlCastFunctionList[DTL_TYPE_FLOAT][DTL_TYPE_VARCHAR], dtlCastFunctionList[DTL_TYPE_NUMBER][DTL_TYPE_VARCHAR] );
    // This is one sample of sharing on the target side, the line before it one on the source side;
    // the sum below covers the rest.
    EXPECT_EQ( dtlCastFunctionList[DTL_TYPE_CHAR][DTL_TYPE_FLOAT], dtlCastFunctionList[DTL_TYPE_CHAR][DTL_TYPE_NUMBER] );
    // The 23 is the number of cells that reuse a function. The FLOAT row repeats the 12 targets of
    // the NUMBER row. Counting those two sources as one, 11 sources have both FLOAT and NUMBER as
    // targets and need one function for the two: three integers, REAL, DOUBLE, NUMBER, three
    // character types and two intervals. The rows declare 206 pairs, which leaves 183 functions. A
    // new row or a new shared built-in changes this number.
    EXPECT_EQ( sDistinct.size() + 23, sExpected.size() );
}

/* The casts that lose no data, by source, as declared. */
const std::vector<std::pair<std::string, std::string>> NO_LOSS =
{
    { "BOOLEAN", "BOOLEAN" },
    { "SMALLINT", "SMALLINT INTEGER BIGINT FLOAT NUMBER DECIMAL IYM IDS" },
    { "INTEGER", "INTEGER BIGINT FLOAT NUMBER DECIMAL" },
    { "BIGINT", "BIGINT FLOAT NUMBER DECIMAL" },
    { "REAL", "REAL FLOAT NUMBER DECIMAL" },
    { "DOUBLE", "DOUBLE" },
    { "FLOAT NUMBER DECIMAL", "FLOAT NUMBER DECIMAL" },
    { "CHAR", "DOUBLE FLOAT NUMBER DECIMAL CHAR VARCHAR LONGVARCHAR" },
    { "VARCHAR", "DOUBLE FLOAT NUMBER DECIMAL VARCHAR LONGVARCHAR" },
    { "LONGVARCHAR", "DOUBLE FLOAT NUMBER DECIMAL LONGVARCHAR" },
    { "BINARY", "BINARY VARBINARY LONGVARBINARY" },
    { "VARBINARY", "VARBINARY LONGVARBINARY" },
    { "LONGVARBINARY", "LONGVARBINARY" },
    { "DATE", "DATE TIMESTAMP TIMESTAMPTZ" },
    { "TIME TIMETZ", "TIME TIMESTAMP TIMETZ TIMESTAMPTZ" },
    { "TIMESTAMP TIMESTAMPTZ", "TIMESTAMP TIMESTAMPTZ" },
    { "IYM", "IYM" }, { "IDS", "IDS" }, { "ROWID", "ROWID" }
};

// Checks the table in both directions, like the matrix test. The two tables are separate: DECIMAL
// is listed here without a row in the cast matrix, and TIME to TIMESTAMP is listed although the
// matrix has no such cast. A set flag therefore does not tell that a cast exists.
TEST( CastTableTest, NoDataLossTableHoldsExactlyTheDeclaredPairs )
{
    std::set<std::pair<dtlDataType, dtlDataType>> sExpected;

    for( auto & sRow : NO_LOSS )
    {
        for( dtlDataType sSource : Types( sRow.first ) )
        {
            for( dtlDataType sTarget : Types( sRow.second ) )
            {
                sExpected.insert( { sSource, sTarget } );
            }
        }
    }
    for( dtlDataType sSource = 0; sSource < DTL_TYPE_MAX; sSource++ )
    {
        for( dtlDataType sTarget = 0; sTarget < DTL_TYPE_MAX; sTarget++ )
        {
            // The count in a set is 0 or 1 and is compared with the table's entry itself, so an
            // entry holding another non-zero value would fail as well.
            EXPECT_EQ( sExpected.count( { sSource, sTarget } ), dtlIsNoDataLossForCast[sSource][sTarget] )
                << dtlDataTypeName[sSource] << " to " << dtlDataTypeName[sTarget];
        }
    }
}

/* A number casts to or from an interval of one field only; every other existing cell applies. */
TEST( CastTableTest, ApplicabilityFollowsTheMatrixAndTheSingleFieldRule )
{
    const stlInt32 sSingle[] = { DTL_INTERVAL_INDICATOR_YEAR, DTL_INTERVAL_INDICATOR_MONTH, DTL_INTERVAL_INDICATOR_DAY,
                                 DTL_INTERVAL_INDICATOR_HOUR, DTL_INTERVAL_INDICATOR_MINUTE,
                                 DTL_INTERVAL_INDICATOR_SECOND };

    for( dtlDataType sSource = 0; sSource < DTL_TYPE_MAX; sSource++ )
    {
        for( dtlDataType sTarget = 0; sTarget < DTL_TYPE_MAX; sTarget++ )
        {
            // The same indicator goes to both sides of the call, so whichever side is the interval
            // sees it.
            for( stlInt32 sIndicator = 0; sIndicator < DTL_INTERVAL_INDICATOR_MAX; sIndicator++ )
            {
                // Type groups 1 and 2 are what the rule treats as numbers, on either side of the
                // cast.
                stlBool sNumber = ( dtlDataTypeGroup[sSource] == 1 || dtlDataTypeGroup[sSource] == 2 ||
                                    dtlDataTypeGroup[sTarget] == 1 || dtlDataTypeGroup[sTarget] == 2 );
                stlBool sInterval = ( sSource == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ||
                                      sSource == DTL_TYPE_INTERVAL_DAY_TO_SECOND ||
                                      sTarget == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ||
                                      sTarget == DTL_TYPE_INTERVAL_DAY_TO_SECOND );
                // The indicator must name one field of the interval's own family: YEAR or MONTH
                // for year-month, DAY to SECOND for day-time. The second test is a range, so it
                // depends on the four single day-time indicators being numbered in a row with no
                // combined indicator between them. For pairs without a number the value is
                // computed but has no effect.
                stlBool sKind = ( sSource == DTL_TYPE_INTERVAL_YEAR_TO_MONTH || sTarget == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) ?
                    ( sIndicator == DTL_INTERVAL_INDICATOR_YEAR || sIndicator == DTL_INTERVAL_INDICATOR_MONTH ) :
                    ( sIndicator >= DTL_INTERVAL_INDICATOR_DAY && sIndicator <= DTL_INTERVAL_INDICATOR_SECOND );
                // A filled cell is always required; the field rule is added only when a number
                // meets an interval. NUMBER to year-month is expected to apply with YEAR, but not
                // with YEAR TO MONTH or with DAY.
                stlBool sExpected = ( dtlCastFunctionList[sSource][sTarget] != NULL ) &&
                    ( !( sNumber && sInterval ) || sKind );

                EXPECT_EQ( sExpected, dtlIsApplicableCast( sSource, sIndicator, sTarget, sIndicator ) )
                    << dtlDataTypeName[sSource] << " to " << dtlDataTypeName[sTarget] << " indicator " << sIndicator;
            }
        }
    }
    (void)sSingle;
}

// Builds in one object what the resolution of a cast reads: the source as first argument, the
// target type as second, and room for the converted arguments. mInfo holds pointers to the sibling
// arrays, so a copy would still point into the object it was copied from; build it where it is
// used.
struct Resolve
{
    dtlFuncArgInfo     mArgs[2];
    dtlFuncConvArgInfo mConv[2];
    dtlFuncInfo        mInfo;

    Resolve( dtlDataType aSource, stlInt32 aSourceIndicator, dtlDataType aTarget, stlInt32 aTargetIndicator )
    {
        // Clears the whole object, so fields not set below read as zero. It must come before the
        // assignments, and it is only valid while the members are plain data without constructors
        // of their own.
        memset( this, 0, sizeof( *this ) );
        mArgs[0].mType = aSource;
        // Starts from the type's default attributes and replaces just the indicator, so the
        // remaining attributes are those the type normally has.
        mArgs[0].mInfo = gResultDataTypeDef[aSource];
        mArgs[0].mInfo.mIntervalIndicator = aSourceIndicator;
        mArgs[0].mPropagate = 1;
        mArgs[1].mType = aTarget;
        mArgs[1].mInfo = gResultDataTypeDef[aTarget];
        // A recognisable precision on the target argument: the test later expects 7 in the result,
        // which shows that the attributes come from the target and not from the source.
        mArgs[1].mInfo.mPrecision = 7;
        mArgs[1].mInfo.mIntervalIndicator = aTargetIndicator;
        mInfo.mArgCount = 2;
        mInfo.mArgs = mArgs;
        mInfo.mConvArgs = mConv;
    }
};

// Resolves each case without running the cast. A code of 0 means that resolution must succeed; any
// other code is the expected error, and then the message is checked too.
TEST( CastResolutionTest, ApplicableCastsResolveToTheirIdAndTheTargetAttributes )
{
    struct Case { dtlDataType mSource; stlInt32 mSourceInd; dtlDataType mTarget; stlInt32 mTargetInd;
                  stlBool mUndetermined; stlInt32 mCode; };
    // The first three cases differ in one thing at a time: NUMBER to YEAR TO MONTH is refused, a
    // single YEAR field is accepted, and the combined field is accepted again once the source type
    // is undetermined. VARCHAR to BINARY resolves here although running it ends in error 12120, as
    // the value cases show: resolution only needs a filled cell. BLOB to VARCHAR has no cell and
    // is refused at once.
    const Case sCases[] =
    {
        { DTL_TYPE_NUMBER, 0, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, STL_FALSE, 12120 },
        { DTL_TYPE_NUMBER, 0, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR, STL_FALSE, 0 },
        { DTL_TYPE_NUMBER, 0, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, STL_TRUE, 0 },
        { DTL_TYPE_VARCHAR, 0, DTL_TYPE_DATE, 0, STL_FALSE, 0 },
        { DTL_TYPE_VARCHAR, 0, DTL_TYPE_BINARY, 0, STL_FALSE, 0 },
        { DTL_TYPE_BLOB, 0, DTL_TYPE_VARCHAR, 0, STL_FALSE, 12120 },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR, DTL_TYPE_NATIVE_INTEGER, 0, STL_FALSE, 12120 },
    };

    for( const Case & sCase : sCases )
    {
        // A new object per case keeps the results of one resolution from reaching the next.
        Resolve sCall( sCase.mSource, sCase.mSourceInd, sCase.mTarget, sCase.mTargetInd );
        Errors  sErrors;

        if( sCase.mUndetermined )
        {
            // Both marks are set together to describe a source whose type is not yet known, which
            // lifts the single-field rule for this case.
            sCall.mArgs[0].mUndetermined = 1;
            sCall.mArgs[0].mUndeterminedPropagate = 1;
        }
        stlStatus sStatus = dtlGetFuncInfoCast( &sCall.mInfo, NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus );
            EXPECT_EQ( sCase.mCode, sErrors.Code() );
            // The message must name both types in the order source, target, so swapped arguments
            // would be noticed even though the code is the same.
            EXPECT_EQ( std::string( "conversion is not applicable: from " ) + dtlDataTypeName[sCase.mSource] +
                       " to " + dtlDataTypeName[sCase.mTarget], sErrors.Message() );
            continue;
        }
        // The result fields mean nothing after a failure, so the test stops here and shows the
        // message.
        ASSERT_EQ( STL_SUCCESS, sStatus ) << sErrors.Message();
        // The id follows the formula that the lookup test uses, source * 100 + target, which links
        // resolution to the table of built-ins.
        EXPECT_EQ( (stlInt32)( sCase.mSource * 100 + sCase.mTarget ), sCall.mInfo.mFuncId );
        EXPECT_EQ( (stlInt32)sCase.mTarget, sCall.mInfo.mResultType );
        EXPECT_EQ( 7, sCall.mInfo.mResultInfo.mPrecision );
        EXPECT_EQ( sCase.mTargetInd, sCall.mInfo.mResultInfo.mIntervalIndicator );
        // The converted type of the first argument stays the source type, so the argument reaches
        // the cast built-in without another conversion before it.
        EXPECT_EQ( sCase.mSource, sCall.mConv[0].mType );
        EXPECT_EQ( 1, sCall.mInfo.mResultFlag );
        EXPECT_EQ( 0, sCall.mInfo.mAmbiguous );
    }
}

/*
 * Running one cast: the source as bytes, the target's attributes, the
 * result rendered as text (numbers), bytes (characters) or hex (binary),
 * or "ERR<code>".
 */
struct Target
{
    dtlDataType mType;
    // The meaning depends on the type: significant digits for numbers, length for characters and
    // binaries, digits of the fractional second for datetimes, digits of the leading field for
    // intervals. FLOAT counts binary digits.
    stlInt64    mPrecision;
    stlInt64    mScale;
    // Tells whether a character length counts octets or characters: two two-byte letters are four
    // octets, yet they leave room for one blank in CHAR(3) CHARACTERS.
    stlInt32    mUnit;
    stlInt32    mIndicator;
};

// The argument of a cast as the raw image the built-in reads, not as text, which also lets a case
// pass an image of the wrong length. Precision and scale default to NA, so most sources are
// written with two values.
struct Source
{
    dtlDataType mType;
    std::string mBytes;
    stlInt64    mPrecision = NA;
    stlInt64    mScale = NA;
};

// Copies the value's bytes in the machine's own order. Nothing checks T against aType, so the
// caller must choose a T of the type's width; an INTEGER image of three bytes, for example, is
// refused with 12029.
template <typename T> Source Native( dtlDataType aType, T aValue )
{
    return Source{ aType, std::string( (const char *)&aValue, sizeof( T ) ) };
}

// A NUMBER image varies in length, so only the mLength bytes in use are copied and not the whole
// buffer.
Source Num( const std::string & aText )
{
    Numeric sValue = NumericFromText( aText );
    return Source{ DTL_TYPE_NUMBER, std::string( (const char *)sValue.mBytes, (size_t)sValue.mValue.mLength ) };
}

// The text is taken as it stands. A CHAR source is not padded here, so a case that needs trailing
// blanks has to spell them out.
Source Text( dtlDataType aType, const std::string & aText ) { return Source{ aType, aText }; }

// The order of the arguments follows the structure: microseconds first, then days, then the
// indicator. The two amounts are kept apart and may differ in sign, so 1 day with minus one hour
// is a valid value of 23 hours.
Source DaySecond( stlInt64 aMicro, stlInt32 aDays, stlInt32 aIndicator )
{
    dtlIntervalDayToSecondType sValue = { aMicro, aDays, aIndicator };
    return Source{ DTL_TYPE_INTERVAL_DAY_TO_SECOND, std::string( (const char *)&sValue, sizeof( sValue ) ), 6, 6 };
}

// The value is a total of months, so an interval of 1-6 is passed as 18 whatever the indicator
// says.
Source YearMonth( stlInt32 aMonths, stlInt32 aIndicator )
{
    dtlIntervalYearToMonthType sValue = { aMonths, aIndicator };
    return Source{ DTL_TYPE_INTERVAL_YEAR_TO_MONTH, std::string( (const char *)&sValue, sizeof( sValue ) ), 6 };
}

// Turns the result image into text that a case can state, choosing the form by the result's type.
// Values are copied out with memcpy because the buffer promises no alignment for them.
std::string Render( const dtlDataValue & aValue )
{
    stlInt64 sInteger = 0;

    switch( aValue.mType )
    {
        case DTL_TYPE_NATIVE_SMALLINT: { stlInt16 s; memcpy( &s, aValue.mValue, 2 ); return std::to_string( s ); }
        case DTL_TYPE_NATIVE_INTEGER: { stlInt32 s; memcpy( &s, aValue.mValue, 4 ); return std::to_string( s ); }
        // The three datetime types share the 8-byte image of BIGINT and are shown as that plain
        // count, in microseconds, with no calendar conversion that could hide a difference.
        case DTL_TYPE_NATIVE_BIGINT:
        case DTL_TYPE_DATE:
        case DTL_TYPE_TIME:
        case DTL_TYPE_TIMESTAMP:
            memcpy( &sInteger, aValue.mValue, 8 );
            return std::to_string( sInteger );
        // The zone follows the 8-byte value directly as 4 more bytes with no padding, so noon in
        // zone 0 reads 43200000000@0.
        case DTL_TYPE_TIME_WITH_TIME_ZONE:
        case DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE:
        {
            stlInt32 sZone;
            memcpy( &sInteger, aValue.mValue, 8 );
            memcpy( &sZone, (const char *)aValue.mValue + 8, 4 );
            return std::to_string( sInteger ) + "@" + std::to_string( sZone );
        }
        // The image goes through Numeric and NumericText, the same way the expected values of the
        // random tests go, so both sides have one spelling, such as .1 for a tenth.
        case DTL_TYPE_FLOAT:
        case DTL_TYPE_NUMBER:
        {
            Numeric sNumber;
            sNumber.Set( Hex( aValue.mValue, (size_t)aValue.mLength ) );
            return NumericText( sNumber );
        }
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            return Hex( aValue.mValue, (size_t)aValue.mLength );
        // Days and microseconds are shown unmerged, followed by the indicator: 1.5 seconds reads
        // 0d1500000us/6.
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
        {
            dtlIntervalDayToSecondType s;
            memcpy( &s, aValue.mValue, sizeof( s ) );
            return std::to_string( s.mDay ) + "d" + std::to_string( s.mTime ) + "us/" + std::to_string( s.mIndicator );
        }
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
        {
            dtlIntervalYearToMonthType s;
            memcpy( &s, aValue.mValue, sizeof( s ) );
            return std::to_string( s.mMonth ) + "m/" + std::to_string( s.mIndicator );
        }
        // Exactly mLength bytes are returned, so padding stays visible and "abc" cast to CHAR(5)
        // shows its two blanks. REAL and DOUBLE also end here as raw bytes; OracleAnswer turns
        // them into hex later.
        default:
            return std::string( (const char *)aValue.mValue, (size_t)aValue.mLength );
    }
}

// Runs one cast straight from the function table, without resolution, and folds the outcomes into
// one string: NOCAST for an empty cell, ERR with the code for a failure, otherwise the rendered
// value. An expected error can thus stand in a table like any other expected value.
std::string Cast( const Source & aSource, const Target & aTarget, Session * aSession = NULL )
{
    // One buffer serves all calls and is overwritten by each of them. This works because the
    // result is rendered into a string of its own before the function returns; two casts must not
    // run at the same time.
    static std::vector<char> sBuffer( DTL_LONGVARYING_INIT_STRING_SIZE );
    // The built-in receives this copy, so that a change to its argument can be found by comparing
    // with the untouched original after the call.
    std::string              sSourceBytes = aSource.mBytes;
    dtlDataValue             sValue;
    dtlDataValue             sResult;
    dtlDataValue           * sArgs[1] = { &sValue };
    dtlDataTypeAttr          sAttrs[2];
    dtlFuncVector            sVector = MakeVector();
    Session                  sOwnSession;
    Errors                   sErrors;
    dtlBuiltInFunc           sFunc = dtlCastFunctionList[aSource.mType][aTarget.mType];

    if( sFunc == NULL )
    {
        return "NOCAST";
    }
    // Buffer size and length are both the exact byte count, so a built-in that reads past the
    // length leaves the source's own bytes.
    sValue = { aSource.mType, (stlInt32)sSourceBytes.size(), (stlInt64)sSourceBytes.size(), sSourceBytes.data() };
    /* a long varying result starts with its first buffer and grows */
    sResult = { aTarget.mType, (stlInt32)STL_MIN( (stlInt64)dtlDataTypeMaxBufferSize[aTarget.mType],
                                                  DTL_LONGVARYING_INIT_STRING_SIZE ), 0, sBuffer.data() };
    // The first entry describes the source and the second the target. The built-in learns the
    // wanted precision, scale, unit and interval fields from the second one.
    sAttrs[0] = { aSource.mPrecision, aSource.mScale, 0, 0 };
    sAttrs[1] = { aTarget.mPrecision, aTarget.mScale, aTarget.mUnit, aTarget.mIndicator };
    // The caller passes a session only when it wants to look at it afterwards; otherwise a fresh
    // one keeps the calls independent.
    if( sFunc( 2, sArgs, &sResult, sAttrs, &sVector, ( aSession != NULL ) ? aSession : &sOwnSession, &sErrors ) !=
        STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    // The built-in must leave the result typed as asked, since Render chooses how to read the
    // buffer by that type.
    EXPECT_EQ( aTarget.mType, sResult.mType );
    EXPECT_EQ( sSourceBytes, aSource.mBytes ) << "the argument is never modified";
    return Render( sResult );
}

Target Number( stlInt64 aPrecision, stlInt64 aScale = NA ) { return Target{ DTL_TYPE_NUMBER, aPrecision, aScale, 0, 0 }; }
// The precision counts binary digits. Float( 10 ) stands for 4 decimal digits, so 123456 becomes
// 123500.
Target Float( stlInt64 aPrecision ) { return Target{ DTL_TYPE_FLOAT, aPrecision, NA, 0, 0 }; }
// A target with no attributes at all, for types whose width alone sets the limits.
Target Native( dtlDataType aType ) { return Target{ aType, NA, NA, 0, 0 }; }
// Six digits for the leading field and six for the fraction: a count of 1000000 has seven digits
// and is refused with 12050.
Target Interval( dtlDataType aType, stlInt32 aIndicator ) { return Target{ aType, 6, 6, 0, aIndicator }; }
// Serves the binary types as well, where the precision is a number of bytes: three bytes cast to
// BINARY(5) gain two zero bytes. NA leaves the length open.
Target Chars( dtlDataType aType, stlInt64 aPrecision, stlInt32 aUnit = DTL_STRING_LENGTH_UNIT_OCTETS )
{
    return Target{ aType, aPrecision, NA, aUnit, 0 };
}

// One row of a value table. mExpected is compared with the string from Cast, so it is written in
// Render's form or as ERR and a code; mName only labels a failure.
struct CastCase
{
    const char * mName;
    Source       mSource;
    Target       mTarget;
    std::string  mExpected;
};

// Covers the limits where rounding, range and length checks meet. Halves round away from zero, so
// 12.5 gives 13 and -12.5 gives -13. The range is checked after rounding: 32767.4 still fits
// SMALLINT, while 2147483647.5 no longer fits INTEGER. Overflow is reported as 12023 from a native
// integer and as 12075 from a NUMBER, so the expected code depends on the source type.
TEST( CastValueTest, EdgeCasesGiveTheDeclaredValuesAndErrors )
{
    // The first rows trace 12345. NUMBER(3) keeps three significant digits, 12300. NUMBER(3,-2)
    // rounds to hundreds and allows 3 - (-2) = 5 integer digits, so 12300 fits. NUMBER(4,1) allows
    // 4 - 1 = 3 integer digits, so five of them overflow.
    const CastCase sCases[] =
    {
        { "INTEGER 12345 to NUMBER(3)", Native<stlInt32>( DTL_TYPE_NATIVE_INTEGER, 12345 ), Number( 3 ), "12300" },
        { "INTEGER 12345 to NUMBER(3,-2)", Native<stlInt32>( DTL_TYPE_NATIVE_INTEGER, 12345 ), Number( 3, -2 ), "12300" },
        { "INTEGER 12345 to NUMBER(4,1)", Native<stlInt32>( DTL_TYPE_NATIVE_INTEGER, 12345 ), Number( 4, 1 ), "ERR12023" },
        { "SMALLINT -32768 to NUMBER", Native<stlInt16>( DTL_TYPE_NATIVE_SMALLINT, -32768 ), Number( 38 ), "-32768" },
        { "BIGINT min to NUMBER", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, STL_INT64_MIN ), Number( 38 ),
          "-9223372036854775808" },
        /* exact overflow test: 18 nines fit NUMBER(18,0) although the double 1e18 would not */
        { "BIGINT 18 nines to NUMBER(18,0)", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, 999999999999999999LL ),
          Number( 18, 0 ), "999999999999999999" },
        { "BIGINT 19 digits to NUMBER(18,0)", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, 1000000000000000000LL ),
          Number( 18, 0 ), "ERR12023" },
        /* integer rounding at a negative scale: no double in between */
        { "BIGINT to NUMBER(18,-1)", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, 9007199254740993LL ),
          Number( 18, -1 ), "9007199254740990" },
        { "INTEGER to FLOAT(10)", Native<stlInt32>( DTL_TYPE_NATIVE_INTEGER, 123456 ), Float( 10 ), "123500" },
        { "NUMBER 12.5 to INTEGER", Num( "12.5" ), Native( DTL_TYPE_NATIVE_INTEGER ), "13" },
        { "NUMBER -12.5 to INTEGER", Num( "-12.5" ), Native( DTL_TYPE_NATIVE_INTEGER ), "-13" },
        { "NUMBER 0.4 to INTEGER", Num( "0.4" ), Native( DTL_TYPE_NATIVE_INTEGER ), "0" },
        { "NUMBER 0.5 to INTEGER", Num( "0.5" ), Native( DTL_TYPE_NATIVE_INTEGER ), "1" },
        { "NUMBER -0.5 to SMALLINT", Num( "-0.5" ), Native( DTL_TYPE_NATIVE_SMALLINT ), "-1" },
        { "NUMBER 0.049 to INTEGER", Num( "0.049" ), Native( DTL_TYPE_NATIVE_INTEGER ), "0" },
        { "NUMBER 2147483647.5 to INTEGER", Num( "2147483647.5" ), Native( DTL_TYPE_NATIVE_INTEGER ), "ERR12075" },
        { "NUMBER 32767.4 to SMALLINT", Num( "32767.4" ), Native( DTL_TYPE_NATIVE_SMALLINT ), "32767" },
        { "NUMBER -32768.5 to SMALLINT", Num( "-32768.5" ), Native( DTL_TYPE_NATIVE_SMALLINT ), "ERR12075" },
        { "NUMBER BIGINT max to BIGINT", Num( "9223372036854775807" ), Native( DTL_TYPE_NATIVE_BIGINT ),
          "9223372036854775807" },
        { "NUMBER BIGINT min - 0.4 to BIGINT", Num( "-9223372036854775808.4" ), Native( DTL_TYPE_NATIVE_BIGINT ),
          "-9223372036854775808" },
        { "NUMBER BIGINT max + 0.5 to BIGINT", Num( "9223372036854775807.5" ), Native( DTL_TYPE_NATIVE_BIGINT ),
          "ERR12075" },
        { "NUMBER 1E20 to BIGINT", Num( "1E20" ), Native( DTL_TYPE_NATIVE_BIGINT ), "ERR12075" },
        { "NUMBER 99.95 to NUMBER(4,1)", Num( "99.95" ), Number( 4, 1 ), "100" },
        /* the integer digits are checked after rounding: 1000.0 does not fit NUMBER(4,1) */
        { "NUMBER 999.95 to NUMBER(4,1)", Num( "999.95" ), Number( 4, 1 ), "ERR12075" },
        { "NUMBER 999.94 to NUMBER(4,1)", Num( "999.94" ), Number( 4, 1 ), "999.9" },
        { "NUMBER 0.004 to NUMBER(5,2)", Num( "0.004" ), Number( 5, 2 ), "0" },
        { "NUMBER 0.005 to NUMBER(5,2)", Num( "0.005" ), Number( 5, 2 ), ".01" },
        { "NUMBER -0.005 to NUMBER(5,2)", Num( "-0.005" ), Number( 5, 2 ), "-.01" },
        { "NUMBER 12345.678 to NUMBER(4)", Num( "12345.678" ), Number( 4 ), "12350" },
        { "NUMBER 12345 to NUMBER(5,-3)", Num( "12345" ), Number( 5, -3 ), "12000" },
        { "NUMBER 1.5 to IDS DAY", Num( "1.5" ), Interval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_INDICATOR_DAY ),
          "ERR12019" },
        { "NUMBER 1.5 to IDS SECOND", Num( "1.5" ),
          Interval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_INDICATOR_SECOND ), "0d1500000us/6" },
        { "NUMBER -1.0000005 to IDS SECOND", Num( "-1.0000005" ),
          Interval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_INDICATOR_SECOND ), "0d-1000001us/6" },
        { "NUMBER 1000000 to IYM YEAR", Num( "1000000" ),
          Interval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR ), "ERR12050" },
        { "NUMBER 1000000 to IDS SECOND", Num( "1000000" ),
          Interval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_INTERVAL_INDICATOR_SECOND ), "ERR12050" },
        { "NUMBER 2.5 to IYM MONTH", Num( "2.5" ),
          Interval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_MONTH ), "ERR12019" },
        { "NUMBER 3 to IYM YEAR", Num( "3" ),
          Interval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR ), "36m/1" },
        { "IYM 1-6 to IYM YEAR", YearMonth( 18, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ),
          Interval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_YEAR ), "ERR12018" },
        { "IYM 1-6 to IYM with a day indicator", YearMonth( 18, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH ),
          Interval( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_INTERVAL_INDICATOR_DAY ), "ERR12120" },
        { "IYM -18 months YEAR to INTEGER", YearMonth( -18, DTL_INTERVAL_INDICATOR_YEAR ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "-1" },
        { "IYM 18 months MONTH to NUMBER", YearMonth( 18, DTL_INTERVAL_INDICATOR_MONTH ), Number( 38 ), "18" },
        { "IDS SECOND 1.5 s to INTEGER", DaySecond( 1500000, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "2" },
        /* the magnitude rounds and the sign stays: -1.6 s is -2 like 1.6 s is 2 */
        { "IDS SECOND 1.6 s to INTEGER", DaySecond( 1600000, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "2" },
        { "IDS SECOND -1.6 s to INTEGER", DaySecond( -1600000, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "-2" },
        { "IDS SECOND -1.5 s to BIGINT", DaySecond( -1500000, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          Native( DTL_TYPE_NATIVE_BIGINT ), "-2" },
        { "IDS SECOND -1.4 s to SMALLINT", DaySecond( -1400000, 0, DTL_INTERVAL_INDICATOR_SECOND ),
          Native( DTL_TYPE_NATIVE_SMALLINT ), "-1" },
        { "IDS SECOND -1.6 s to NUMBER", DaySecond( -1600000, 0, DTL_INTERVAL_INDICATOR_SECOND ), Number( 38 ), "-1.6" },
        { "IDS SECOND 1 day 0.000001 s to NUMBER", DaySecond( 1, 1, DTL_INTERVAL_INDICATOR_SECOND ), Number( 38 ),
          "86400.000001" },
        { "IDS HOUR 2 days to INTEGER", DaySecond( 0, 2, DTL_INTERVAL_INDICATOR_HOUR ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "48" },
        { "IDS DAY TO HOUR to INTEGER", DaySecond( 3600000000LL, 1, DTL_INTERVAL_INDICATOR_DAY_TO_HOUR ),
          Native( DTL_TYPE_NATIVE_INTEGER ), "0" },
        { "VARCHAR abc to CHAR(5)", Text( DTL_TYPE_VARCHAR, "abc" ), Chars( DTL_TYPE_CHAR, 5 ), "abc  " },
        { "VARCHAR abc to VARCHAR(2) OCTETS", Text( DTL_TYPE_VARCHAR, "abc" ), Chars( DTL_TYPE_VARCHAR, 2 ), "ERR12002" },
        { "VARCHAR abc to VARCHAR(2) CHARACTERS", Text( DTL_TYPE_VARCHAR, "abc" ),
          Chars( DTL_TYPE_VARCHAR, 2, DTL_STRING_LENGTH_UNIT_CHARACTERS ), "ERR12003" },
        { "VARCHAR two-byte letters to CHAR(3) CHARACTERS", Text( DTL_TYPE_VARCHAR, "\xC3\xA9\xC3\xA9" ),
          Chars( DTL_TYPE_CHAR, 3, DTL_STRING_LENGTH_UNIT_CHARACTERS ), "\xC3\xA9\xC3\xA9 " },
        { "VARCHAR an invalid byte counted in CHARACTERS", Text( DTL_TYPE_VARCHAR, "a\xFF" ),
          Chars( DTL_TYPE_VARCHAR, 3, DTL_STRING_LENGTH_UNIT_CHARACTERS ), "ERR12121" },
        { "VARCHAR to BINARY", Text( DTL_TYPE_VARCHAR, "AB" ), Chars( DTL_TYPE_BINARY, 5 ), "ERR12120" },
        { "VARCHAR to LONG VARBINARY", Text( DTL_TYPE_VARCHAR, "AB" ), Chars( DTL_TYPE_LONGVARBINARY, 5 ), "ERR12120" },
        { "BINARY 3 bytes to BINARY(5)", Text( DTL_TYPE_BINARY, "\x01\x02\x03" ), Chars( DTL_TYPE_BINARY, 5 ),
          "0102030000" },
        { "BINARY 6 bytes to VARBINARY(5)", Text( DTL_TYPE_BINARY, "123456" ), Chars( DTL_TYPE_VARBINARY, 5 ),
          "ERR12027" },
        { "VARBINARY 6 bytes to VARBINARY(5)", Text( DTL_TYPE_VARBINARY, "123456" ), Chars( DTL_TYPE_VARBINARY, 5 ),
          "ERR12002" },
        { "VARBINARY to LONG VARBINARY", Text( DTL_TYPE_VARBINARY, "\xAB\xCD" ), Chars( DTL_TYPE_LONGVARBINARY, 0 ),
          "ABCD" },
        { "BOOLEAN true to VARCHAR(3)", Source{ DTL_TYPE_BOOLEAN, std::string( 1, '\x01' ) },
          Chars( DTL_TYPE_VARCHAR, 3 ), "ERR12002" },
        { "BOOLEAN false to VARCHAR(10)", Source{ DTL_TYPE_BOOLEAN, std::string( 1, '\x00' ) },
          Chars( DTL_TYPE_VARCHAR, 10 ), "FALSE" },
        { "NUMBER to CHAR(6)", Num( "-1.5" ), Chars( DTL_TYPE_CHAR, 6 ), "-1.5  " },
        { "NUMBER to CHAR(2)", Num( "-1.5" ), Chars( DTL_TYPE_CHAR, 2 ), "ERR12078" },
        { "NUMBER to CHAR without a length", Num( "7" ), Chars( DTL_TYPE_CHAR, NA ), "ERR12078" },
        { "NUMBER to VARCHAR(10)", Num( "12345.5" ), Chars( DTL_TYPE_VARCHAR, 10 ), "12345.5" },
        { "VARCHAR to NUMBER(5,2)", Text( DTL_TYPE_VARCHAR, "123.456" ), Number( 5, 2 ), "123.46" },
        { "CHAR padded to INTEGER", Text( DTL_TYPE_CHAR, "42   " ), Native( DTL_TYPE_NATIVE_INTEGER ), "42" },
        { "BIGINT to VARCHAR(20)", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, -42 ), Chars( DTL_TYPE_VARCHAR, 20 ), "-42" },
        { "SMALLINT to BIGINT", Native<stlInt16>( DTL_TYPE_NATIVE_SMALLINT, -7 ), Native( DTL_TYPE_NATIVE_BIGINT ), "-7" },
        { "BIGINT 70000 to SMALLINT", Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, 70000 ),
          Native( DTL_TYPE_NATIVE_SMALLINT ), "ERR12023" },
        { "DOUBLE 2.5 to INTEGER", Native<stlFloat64>( DTL_TYPE_NATIVE_DOUBLE, 2.5 ), Native( DTL_TYPE_NATIVE_INTEGER ),
          "3" },
        { "DOUBLE 0.1 to NUMBER", Native<stlFloat64>( DTL_TYPE_NATIVE_DOUBLE, 0.1 ), Number( 38 ), ".1" },
        { "INTEGER image of the wrong length", Source{ DTL_TYPE_NATIVE_INTEGER, "abc" }, Number( 38 ), "ERR12029" },
    };

    // A mismatch does not stop the loop, so one run reports all failing rows by name.
    for( const CastCase & sCase : sCases )
    {
        EXPECT_EQ( sCase.mExpected, Cast( sCase.mSource, sCase.mTarget ) ) << sCase.mName;
    }
}

/*
 * Single-field day-time intervals to numbers: HOUR and MINUTE give their
 * count with what lies below the field dropped (toward zero, the same for
 * either sign); SECOND rounds its fraction half away from zero for the
 * integer types and keeps it for NUMBER.
 */
const CastCase gIntervalCountCases[] =
{
    { "IDS HOUR 1:59 to INTEGER", DaySecond( 7140000000LL, 0, DTL_INTERVAL_INDICATOR_HOUR ),
      Native( DTL_TYPE_NATIVE_INTEGER ), "1" },
    { "IDS HOUR -1:59 to INTEGER", DaySecond( -7140000000LL, 0, DTL_INTERVAL_INDICATOR_HOUR ),
      Native( DTL_TYPE_NATIVE_INTEGER ), "-1" },
    { "IDS HOUR 0:30 to BIGINT", DaySecond( 1800000000LL, 0, DTL_INTERVAL_INDICATOR_HOUR ),
      Native( DTL_TYPE_NATIVE_BIGINT ), "0" },
    { "IDS HOUR -0:30 to SMALLINT", DaySecond( -1800000000LL, 0, DTL_INTERVAL_INDICATOR_HOUR ),
      Native( DTL_TYPE_NATIVE_SMALLINT ), "0" },
    { "IDS HOUR 1 day 23:59:59.999999 to NUMBER", DaySecond( 86399999999LL, 1, DTL_INTERVAL_INDICATOR_HOUR ),
      Number( 38 ), "47" },
    { "IDS HOUR -3:00 to NUMBER", DaySecond( -10800000000LL, 0, DTL_INTERVAL_INDICATOR_HOUR ), Number( 38 ), "-3" },
    { "IDS MINUTE 2:30.5 to INTEGER", DaySecond( 150500000LL, 0, DTL_INTERVAL_INDICATOR_MINUTE ),
      Native( DTL_TYPE_NATIVE_INTEGER ), "2" },
    { "IDS MINUTE -2:59.999999 to BIGINT", DaySecond( -179999999LL, 0, DTL_INTERVAL_INDICATOR_MINUTE ),
      Native( DTL_TYPE_NATIVE_BIGINT ), "-2" },
    { "IDS MINUTE 1 day 0:00:30 to NUMBER", DaySecond( 30000000LL, 1, DTL_INTERVAL_INDICATOR_MINUTE ), Number( 38 ),
      "1440" },
    { "IDS MINUTE -0:45 to FLOAT", DaySecond( -45000000LL, 0, DTL_INTERVAL_INDICATOR_MINUTE ), Float( 126 ), "0" },
    { "IDS SECOND 2.5 s to INTEGER", DaySecond( 2500000LL, 0, DTL_INTERVAL_INDICATOR_SECOND ),
      Native( DTL_TYPE_NATIVE_INTEGER ), "3" },
    { "IDS SECOND -2.5 s to INTEGER", DaySecond( -2500000LL, 0, DTL_INTERVAL_INDICATOR_SECOND ),
      Native( DTL_TYPE_NATIVE_INTEGER ), "-3" },
};

// The count comes from days and time together, divided by the field's length. With HOUR, 1:59 is
// 7140000000 / 3600000000 = 1.98 and gives 1, and its negative gives -1. One day and
// 23:59:59.999999 gives 47, not 48. With MINUTE, one day and 30 seconds gives 1440.
TEST( CastValueTest, IntervalCountsDropWhatLiesBelowTheirField )
{
    for( const CastCase & sCase : gIntervalCountCases )
    {
        EXPECT_EQ( sCase.mExpected, Cast( sCase.mSource, sCase.mTarget ) ) << sCase.mName;
    }
}

/* The same counts over random day-time values, against Python's decimal. */
TEST( CastValueTest, RandomIntervalCountsMatchPythonDecimal )
{
    // A fixed seed makes every run use the same 3000 values. About half have no days, so small
    // counts and results near zero occur often. Days and microseconds get independent signs, so a
    // cast that converted them separately would differ from the total used here. Each line holds
    // the field letter, microseconds, days, the count as an integer and the count as an encoded
    // NUMBER image.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(17)
units = {'H': 3600000000, 'M': 60000000, 'S': 1000000}
for i in range(3000):
    f = rng.choice('HMS')
    days = rng.randint(-99999, 99999) if rng.random() < 0.5 else 0
    micros = rng.randint(-86399999999, 86399999999)
    total = Decimal(days) * 86400000000 + micros
    r = (total / units[f]).quantize(Decimal(1), rounding=ROUND_HALF_UP if f == 'S' else ROUND_DOWN)
    print("%s\t%d\t%d\t%d\t%s" % (f, micros, days, int(r), enc(r)))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    // The order H, M, S matches the index chosen from the letter in the loop.
    const stlInt32 sIndicators[] = { DTL_INTERVAL_INDICATOR_HOUR, DTL_INTERVAL_INDICATOR_MINUTE,
                                     DTL_INTERVAL_INDICATOR_SECOND };

    // Without this check a missing Python would give no rows, and the loop would pass without
    // testing anything.
    ASSERT_GE( sRows.size(), 3000u ) << "python3 with decimal is needed";
    for( auto & sRow : sRows )
    {
        // Fields up to index 4 are read below, so a shorter row cannot be used.
        if( sRow.size() < 5 )
        {
            continue;
        }
        stlInt32 sIndicator = sIndicators[( sRow[0] == "H" ) ? 0 : ( sRow[0] == "M" ) ? 1 : 2];
        Source   sSource = DaySecond( std::stoll( sRow[1] ), std::stoi( sRow[2] ), sIndicator );

        // The target is BIGINT because the counts pass 32 bits: 99999 days are about 8.6 billion
        // seconds.
        EXPECT_EQ( sRow[3], Cast( sSource, Native( DTL_TYPE_NATIVE_BIGINT ) ) ) << sRow[0] << " " << sRow[1] << " "
                                                                              << sRow[2];
        // SECOND is left out for NUMBER: that cast keeps the fraction, while the script's count is
        // already rounded to whole seconds.
        if( sIndicator != DTL_INTERVAL_INDICATOR_SECOND )
        {
            Numeric sWanted;
            // The expected image is read back and rendered by the same functions as the result, so
            // the comparison is of values in one spelling.
            sWanted.Set( sRow[4] );
            EXPECT_EQ( NumericText( sWanted ), Cast( sSource, Number( 38 ) ) ) << sRow[0] << " " << sRow[1];
        }
    }
}

/* Datetime values in microseconds (the test session's GMT offset is 0). */
TEST( CastValueTest, DatetimeCastsMoveBetweenTheirImages )
{
    const stlInt64 sDay = 86400000000LL;
    const stlInt64 sNoon = 12 * 3600000000LL + 123456;   /* 12:00:00.123456 */
    // Packed to 12 bytes, the 8-byte value directly followed by the 4-byte zone. Alignment padding
    // at the end would make the image too long, and images of the wrong length are refused.
    struct Zoned { stlInt64 mUtc; stlInt32 mZone; } __attribute__(( packed ));
    auto sZoned = []( dtlDataType aType, stlInt64 aUtc, stlInt32 aZone )
    {
        Zoned sValue = { aUtc, aZone };
        return Source{ aType, std::string( (const char *)&sValue, sizeof( sValue ) ) };
    };
    // For these targets the precision is the number of fraction digits of the second; DATE and
    // ROWID take NA.
    auto sPrecision = []( dtlDataType aType, stlInt64 aPrecision ) { return Target{ aType, aPrecision, NA, 0, 0 }; };
    // The base value is noon with .123456 on day 1000. DATE keeps the time of day and loses only
    // the fraction, so it still holds 12:00:00. TIME(2) leaves 120000 of the 123456 microseconds.
    // The value 01:00 with a zone of 7200 seconds becomes 23:00: two hours are taken off and the
    // result wraps into the range of one day.
    const CastCase sCases[] =
    {
        { "DATE to TIMESTAMP", Native<stlInt64>( DTL_TYPE_DATE, 1000 * sDay ), sPrecision( DTL_TYPE_TIMESTAMP, 6 ),
          std::to_string( 1000 * sDay ) },
        { "TIMESTAMP to DATE drops the fraction", Native<stlInt64>( DTL_TYPE_TIMESTAMP, 1000 * sDay + sNoon ),
          sPrecision( DTL_TYPE_DATE, NA ), std::to_string( 1000 * sDay + sNoon - 123456 ) },
        { "TIMESTAMP to TIME(2)", Native<stlInt64>( DTL_TYPE_TIMESTAMP, 1000 * sDay + sNoon ),
          sPrecision( DTL_TYPE_TIME, 2 ), std::to_string( sNoon - 123456 + 120000 ) },
        { "TIMESTAMP to TIMESTAMP(0)", Native<stlInt64>( DTL_TYPE_TIMESTAMP, 1000 * sDay + sNoon ),
          sPrecision( DTL_TYPE_TIMESTAMP, 0 ), std::to_string( 1000 * sDay + sNoon - 123456 ) },
        { "TIME to TIME WITH TIME ZONE", Native<stlInt64>( DTL_TYPE_TIME, sNoon ),
          sPrecision( DTL_TYPE_TIME_WITH_TIME_ZONE, 6 ), std::to_string( sNoon ) + "@0" },
        { "TIME WITH TIME ZONE across midnight to TIME", sZoned( DTL_TYPE_TIME_WITH_TIME_ZONE, 3600000000LL, 7200 ),
          sPrecision( DTL_TYPE_TIME, 6 ), std::to_string( sDay - 3600000000LL ) },
        { "TIMESTAMP to TIMESTAMP WITH TIME ZONE", Native<stlInt64>( DTL_TYPE_TIMESTAMP, 1000 * sDay + sNoon ),
          sPrecision( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 6 ), std::to_string( 1000 * sDay + sNoon ) + "@0" },
        { "DATE image of the wrong length", Source{ DTL_TYPE_DATE, "1234" }, sPrecision( DTL_TYPE_TIMESTAMP, 6 ),
          "ERR12029" },
        { "ROWID to ROWID", Source{ DTL_TYPE_ROWID, std::string( 16, 'r' ) }, sPrecision( DTL_TYPE_ROWID, NA ),
          std::string( 16, 'r' ) },
    };

    for( const CastCase & sCase : sCases )
    {
        EXPECT_EQ( sCase.mExpected, Cast( sCase.mSource, sCase.mTarget ) ) << sCase.mName;
    }
}

// The 9000 bytes must be longer than the first buffer, DTL_LONGVARYING_INIT_STRING_SIZE, or no
// growth would happen. One request for exactly 9000 bytes is expected, so growing in several steps
// or asking for spare room would fail as well.
TEST( CastValueTest, LongVaryingTargetsGrowThroughTheSessionCallback )
{
    // The test keeps this session itself because its counters are read after Cast has returned.
    Session     sSession;
    std::string sText( 9000, 'x' );

    EXPECT_EQ( sText, Cast( Text( DTL_TYPE_VARCHAR, sText ), Chars( DTL_TYPE_LONGVARCHAR, NA ), &sSession ) );
    EXPECT_EQ( 1, sSession.mReallocCount );
    EXPECT_EQ( 9000, sSession.mLastRequest );
}

/* NUMBER(P,S) from random NUMBER images against Python's ROUND_HALF_UP, integer digits checked after rounding. */
TEST( CastValueTest, RandomNumbersToNumberMatchPythonDecimal )
{
    // About three rows in ten have no scale and keep p significant digits: 12345.678 with p = 4
    // has its leading digit at 10^4, so it is rounded at 10^1 to 12350. The others are rounded at
    // the scale, and then the integer digits are compared with p - s: 999.95 for (4,1) becomes
    // 1000.0, four digits against three allowed, an overflow. Zero is exempt because it fits every
    // precision.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(11)
for i in range(3000):
    d = rand_image_value(rng, 38, -40, 40)
    if rng.random() < 0.3:
        p, s = rng.randint(1, 38), None
        q = d.quantize(Decimal(1).scaleb(d.adjusted() - p + 1), rounding=ROUND_HALF_UP)
        bad = False
    else:
        p, s = rng.randint(1, 38), rng.randint(-20, 30)
        q = d.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
        bad = q != 0 and q.adjusted() + 1 > p - s
    print("%s\t%d\t%s\t%s" % (enc(d), p, "NA" if s is None else s, "ERR12075" if bad else enc(q)))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );

    // Fewer rows mean that the script did not run to its end, which must not pass as success.
    ASSERT_GE( sRows.size(), 3000u ) << "python3 with decimal is needed";
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 4 )
        {
            continue;
        }
        // The image is taken byte for byte from the script instead of being built from decimal
        // text, so the cast reads exactly the value the oracle rounded.
        Source sSource{ DTL_TYPE_NUMBER, FromHex( sRow[0] ) };
        Target sTarget = Number( std::stoll( sRow[1] ), ( sRow[2] == "NA" ) ? NA : std::stoll( sRow[2] ) );
        std::string sGot = Cast( sSource, sTarget );
        std::string sWant = sRow[3];

        // An error word is not a hex image and must not reach Set, so only real values are
        // converted to the rendered form.
        if( sWant != "ERR12075" )
        {
            Numeric sWanted;
            sWanted.Set( sWant );
            sWant = NumericText( sWanted );
        }
        EXPECT_EQ( sWant, sGot ) << sRow[0] << " to NUMBER(" << sRow[1] << "," << sRow[2] << ")";
    }
}

/* Native integers to NUMBER(P,S) and NUMBER to native integers against Python. */
TEST( CastValueTest, RandomIntegersBothWaysMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(5)
for i in range(2000):
    v = rng.getrandbits(rng.randint(1, 63))
    v = -v if rng.random() < 0.5 else v
    p, s = rng.randint(1, 38), rng.randint(-20, 10)
    q = Decimal(v).quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP) if s < 0 else Decimal(v)
    bad = q != 0 and q.adjusted() + 1 > p - s
    print("I\t%d\t%d\t%d\t%s" % (v, p, s, "ERR12023" if bad else enc(q)))
for i in range(2000):
    d = rand_image_value(rng, 25, -5, 21)
    r = int(d.quantize(Decimal(1), rounding=ROUND_HALF_UP))
    print("N\t%s\t%s" % (enc(d), str(r) if -2**63 <= r < 2**63 else "ERR12075"))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );

    // The count covers both halves of the script, 2000 rows each, so losing one of them is
    // noticed.
    ASSERT_GE( sRows.size(), 4000u ) << "python3 with decimal is needed";
    for( auto & sRow : sRows )
    {
        // The first field tells the direction, and each kind is checked for its own number of
        // fields before they are read.
        if( ( sRow.size() >= 5 ) && ( sRow[0] == "I" ) )
        {
            std::string sWant = sRow[4];
            if( sWant != "ERR12023" )
            {
                Numeric sWanted;
                sWanted.Set( sWant );
                sWant = NumericText( sWanted );
            }
            EXPECT_EQ( sWant, Cast( Native<stlInt64>( DTL_TYPE_NATIVE_BIGINT, std::stoll( sRow[1] ) ),
                                    Number( std::stoll( sRow[2] ), std::stoll( sRow[3] ) ) ) )
                << sRow[1] << " to NUMBER(" << sRow[2] << "," << sRow[3] << ")";
        }
        else if( ( sRow.size() >= 3 ) && ( sRow[0] == "N" ) )
        {
            // The script prints either the plain integer or the error word, both already in the
            // form that Cast returns, so no conversion is needed.
            EXPECT_EQ( sRow[2], Cast( Source{ DTL_TYPE_NUMBER, FromHex( sRow[1] ) }, Native( DTL_TYPE_NATIVE_BIGINT ) ) )
                << sRow[1];
        }
    }
}

/*
 * One pair of precision tables: the listed decimal-to-binary values, and
 * binary-to-decimal as its inverse (the fewest decimal digits that cover
 * b binary ones), so FLOAT(10) counts 4 decimal digits.
 */
TEST( CastValueTest, PrecisionTablesHoldTheListedValuesAndInvertEachOther )
{
    // Listed by hand so that the tables are not checked against each other alone. The values agree
    // with the whole part of n * log2(10): 4 decimal digits are 13.29 binary ones, listed as 13.
    const stlInt32 sDecimalHead[] = { 0, 3, 6, 9, 13, 16, 19, 23 };
    const stlInt32 sBinaryHead[] = { 0, 1, 1, 1, 2, 2, 2, 3 };

    for( stlInt32 i = 0; i < (stlInt32)STL_ARRAY_SIZE( sDecimalHead ); i++ )
    {
        EXPECT_EQ( sDecimalHead[i], dtlDecimalToBinaryPrecision[i] ) << i;
        EXPECT_EQ( sBinaryHead[i], dtlBinaryToDecimalPrecision[i] ) << i;
    }
    // The two ends must meet: the largest decimal precision gives 126 binary digits, and the
    // largest binary precision gives 38 decimal digits.
    EXPECT_EQ( 126, dtlDecimalToBinaryPrecision[DTL_NUMERIC_MAX_PRECISION] );
    EXPECT_EQ( 38, dtlBinaryToDecimalPrecision[DTL_FLOAT_MAX_PRECISION] );
    EXPECT_EQ( 4, dtlBinaryToDecimalPrecision[10] );
    for( stlInt32 sBinary = 0; sBinary <= DTL_FLOAT_MAX_PRECISION; sBinary++ )
    {
        stlInt32 sDecimal = 0;
        // Finds the first decimal precision whose binary digits reach sBinary: for 10 the entries
        // 0, 3, 6 and 9 are too small and 13 is enough, which gives 4. The search ends only if
        // some entry reaches the value, so both tables and both maximum precisions must be changed
        // together.
        while( dtlDecimalToBinaryPrecision[sDecimal] < sBinary )
        {
            sDecimal++;
        }
        EXPECT_EQ( sDecimal, dtlBinaryToDecimalPrecision[sBinary] ) << "binary " << sBinary;
    }
}

/*
 * The layer's answer in the oracle's words: a refusal by its kind, a binary
 * float by its bits, anything else as rendered.
 */
std::string OracleAnswer( const std::string & aResult, dtlDataType aTarget )
{
    // Several codes share one word because only the kind of refusal is compared. A code missing
    // here is passed on unchanged and then shows up as a mismatch, so a new overflow or syntax
    // error needs an entry.
    static const std::pair<const char *, const char *> sRefusals[] =
    {
        /* loss of whole digits: a text integer beyond 64 bits */
        { "ERR12005", "OVERFLOW" }, { "ERR12007", "OVERFLOW" }, { "ERR12023", "OVERFLOW" },
        { "ERR12060", "OVERFLOW" }, { "ERR12075", "OVERFLOW" }, { "ERR12006", "INVALID" },
        { "ERR12059", "INVALID" },
    };
    // A width of 0 switches off the handling of bits for targets that are not binary floats, whose
    // results may happen to have 4 or 8 characters.
    size_t sWidth = ( aTarget == DTL_TYPE_NATIVE_DOUBLE ) ? sizeof( stlFloat64 ) :
                    ( aTarget == DTL_TYPE_NATIVE_REAL ) ? sizeof( stlFloat32 ) : 0;

    for( auto & sRefusal : sRefusals )
    {
        if( aResult == sRefusal.first )
        {
            return sRefusal.second;
        }
    }
    // The prefix check matters because "ERR12120" has 8 characters, the width of a DOUBLE. Without
    // it, a refusal missing from the table would be turned into hex as if it were a value.
    if( ( sWidth > 0 ) && ( aResult.size() == sWidth ) && ( aResult.compare( 0, 3, "ERR" ) != 0 ) )
    {
        /* the bits as one number: the bytes from the most significant (this machine is little-endian) */
        return "F" + Hex( std::string( aResult.rbegin(), aResult.rend() ) );
    }
    return aResult;
}

/* Two binary floats' bits "F<hex>" as steps apart on the number line (same sign only). */
stlInt64 UlpsApart( const std::string & aWant, const std::string & aGot )
{
    // An answer that is a word, or a float of another width, has no distance. The largest value is
    // returned so that no tolerance can accept it.
    if( ( aWant.size() != aGot.size() ) || ( aWant[0] != 'F' ) || ( aGot[0] != 'F' ) )
    {
        return STL_INT64_MAX;
    }
    stlUInt64 sWant = std::stoull( aWant.substr( 1 ), NULL, 16 );
    stlUInt64 sGot = std::stoull( aGot.substr( 1 ), NULL, 16 );
    // The length tells the width: "F" and 16 hex digits are a DOUBLE with its sign in bit 63,
    // otherwise the value is a REAL with its sign in bit 31.
    stlUInt64 sSign = ( aWant.size() == 17 ) ? ( STL_UINT64_C( 1 ) << 63 ) : ( STL_UINT64_C( 1 ) << 31 );

    // Bit patterns only count as steps within one sign, so values on both sides of zero are
    // reported as far apart, even +0 and -0.
    if( ( sWant & sSign ) != ( sGot & sSign ) )
    {
        return STL_INT64_MAX;
    }
    // The smaller is taken from the larger because the numbers are unsigned and would wrap. With
    // equal sign bits the difference stays below 2^63 and fits the signed result. 3FF0000000000001
    // and 3FF0000000000000 are 1 apart.
    return ( sWant > sGot ) ? (stlInt64)( sWant - sGot ) : (stlInt64)( sGot - sWant );
}

// Builds the argument from the generator's text, whose form depends on the type: decimal for
// integers, hex bits for REAL and DOUBLE, a hex image for NUMBER, and the literal text for the
// rest.
Source OracleSource( const std::string & aType, const std::string & aText )
{
    dtlDataType sType = TypeOf( aType );

    switch( sType )
    {
        case DTL_TYPE_NATIVE_SMALLINT: return Native<stlInt16>( sType, (stlInt16)std::stoi( aText ) );
        case DTL_TYPE_NATIVE_INTEGER: return Native<stlInt32>( sType, (stlInt32)std::stol( aText ) );
        case DTL_TYPE_NATIVE_BIGINT: return Native<stlInt64>( sType, (stlInt64)std::stoll( aText ) );
        case DTL_TYPE_NATIVE_DOUBLE:
            // The bits are copied through an unsigned integer of the same width, so no decimal
            // parsing can change the last digit of the source.
            return Native<stlUInt64>( sType, (stlUInt64)std::stoull( aText, NULL, 16 ) );
        case DTL_TYPE_NATIVE_REAL: return Native<stlUInt32>( sType, (stlUInt32)std::stoul( aText, NULL, 16 ) );
        case DTL_TYPE_NUMBER: return Source{ sType, FromHex( aText ) };
        default: return Text( sType, aText );
    }
}

/*
 * The numeric casts against PostgreSQL on a throw-away cluster of the
 * test's own: dtlOperCastPostgres.py picks a few thousand cases (the edges
 * and seeded random values), runs them through psql in one batch and writes
 * PostgreSQL's answers; each runs here through the cast built-in.  Where
 * the two differ by rule, the generator leaves the case out or allows the
 * last bits of a binary float, and says why.
 */
TEST( CastValueTest, NumericCastsMatchPostgreSQL )
{
    std::ifstream     sFile( std::string( VEL_TEST_SOURCE_DIR ) + "/dtlOperCastPostgres.py" );
    std::stringstream sGenerator;

    // Stops at once when the generator is not found, instead of running a script that holds only
    // the helpers.
    ASSERT_TRUE( sFile.good() );
    sGenerator << sFile.rdbuf();
    // The order of the pieces matters, since Python runs them from the top: first the helper
    // functions, then the directory setting, then the generator that can use both.
    auto sRows = SplitLines( RunPython( std::string( PythonNumericHelpers() ) + "REPO_TEST_DIR = r'" +
                                        VEL_TEST_SOURCE_DIR + "/../../../../test'\n" + sGenerator.str() ) );
    // A first row that starts with SKIP carries the reason in its second field. It has to be
    // handled before the row count, or a machine without PostgreSQL would fail instead of
    // skipping.
    if( !sRows.empty() && ( sRows[0].size() >= 2 ) && ( sRows[0][0] == "SKIP" ) )
    {
        GTEST_SKIP() << "PostgreSQL is needed: " << sRows[0][1];
    }
    ASSERT_GE( sRows.size(), 3000u ) << "python3 and a PostgreSQL cluster of the test's own are needed";
    for( auto & sRow : sRows )
    {
        // The eight fields are source type, source value, target type, precision, scale, expected
        // answer, allowed distance in last places, and a note for the failure message. A row of
        // another size stops the test, because its fields could not be assigned.
        ASSERT_EQ( 8u, sRow.size() );
        dtlDataType sTargetType = TypeOf( sRow[2] );
        Target      sTarget = Native( sTargetType );

        // Only NUMBER takes attributes from the row. An open precision becomes 38, while an open
        // scale stays NA, so the value is rounded to significant digits and not to a whole number.
        if( sTargetType == DTL_TYPE_NUMBER )
        {
            sTarget = Number( ( sRow[3] == "NA" ) ? 38 : std::stoll( sRow[3] ),
                              ( sRow[4] == "NA" ) ? NA : std::stoll( sRow[4] ) );
        }
        // Cast runs the built-in, and OracleAnswer then puts its result into the generator's
        // words, so the comparison below is between two strings of one form.
        std::string sGot = OracleAnswer( Cast( OracleSource( sRow[0], sRow[1] ), sTarget ), sTargetType );
        stlInt64    sUlps = std::stoll( sRow[6] );

        // The tolerance applies only where the row grants one. Answers without a distance come
        // back as the largest value and fall through to the exact comparison, which reports them.
        if( ( sUlps > 0 ) && ( UlpsApart( sRow[5], sGot ) <= sUlps ) )
        {
            continue;
        }
        EXPECT_EQ( sRow[5], sGot ) << sRow[0] << " " << sRow[1] << ": " << sRow[7];
    }
}

} // namespace
