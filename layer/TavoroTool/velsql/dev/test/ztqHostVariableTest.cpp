/*
 * ztqHostVariableTest.cpp: declaring and re-declaring host variables,
 * text assignment, copying reference lists, \print and the 40002 answers.
 */
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqHostVariable.h>
#include <ztqSqlParser.h>
#include <ztqCommandLoop.h>
#include <ztqCommand.h>
#include <ztqCmdParser.h>

namespace
{

// Runs the body with standard output redirected and returns what it printed. The flush comes
// before the capture ends, so text the tool still holds in its own buffer counts towards this call
// and does not turn up in a later one. Calls must not be nested, because googletest allows one
// stdout capture at a time.
std::string Capture( const std::function<void()> & aBody )
{
    testing::internal::CaptureStdout();
    aBody();
    ztqFlushOutput();
    return testing::internal::GetCapturedStdout();
}

// The host variables live in one global list, so tests would see each other's records. The fixture
// empties that list before and after each test, and puts back the two display settings that the
// paging test changes.
class HostVariableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes googletest skip the test body, so no test runs without the
        // library and the region allocator set up.
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 65536, 65536, &mErrorStack ), STL_SUCCESS );
        gZtqPrintTryCount = 1;
        mPageSize = gZtqPageSize;
        mLineSize = gZtqLineSize;
        // Starting from an empty list lets the tests compare Count() with exact numbers. A test
        // that needs the elapsed-time variable allocates it itself.
        ztqDestHostVariables();
    }

    void TearDown() override
    {
        ztqDestHostVariables();
        // The list was just emptied, so the system variable is created again and the process is
        // left with it in place. The status is ignored because the test's verdict does not depend
        // on it.
        STL_IGNORE( ztqAllocSysHostVariable( &mErrorStack ) );
        gZtqPageSize = mPageSize;
        gZtqLineSize = mLineSize;
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    // The type record is filled by position: type, precision, scale, length unit, then a zero. An
    // ASSERT inside a void helper leaves just the helper, so after a failed declaration the
    // calling test goes on and fails at its next check.
    void Declare( const char * aName, stlInt32 aType, stlInt32 aPrecision, stlInt32 aScale, stlInt32 aUnit )
    {
        ztqHostVarType sType = { aType, aPrecision, aScale, aUnit, 0 };
        ASSERT_EQ( ztqDeclareHostVariable( (stlChar *)aName, &sType, &mErrorStack ), STL_SUCCESS );
    }

    // Returns the record itself, not a copy: PrintedTimestampKeepsItsTimeOfDay writes a value
    // through this pointer and then prints it. The pointer starts as NULL, so callers can test for
    // a name that was not found.
    ztqHostVariable * Find( const char * aName )
    {
        ztqHostVariable * sVariable = NULL;
        EXPECT_EQ( ztqFindHostVariable( (stlChar *)aName, &sVariable ), STL_SUCCESS );
        return sVariable;
    }

    // Walks the global list by mNext, so the elapsed-time variable is counted too once it has been
    // allocated.
    static stlInt32 Count()
    {
        stlInt32 sCount = 0;
        for( ztqHostVariable * sVar = gZtqHostVarList; sVar != NULL; sVar = sVar->mNext )
        {
            sCount++;
        }
        return sCount;
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    stlInt32      mPageSize;
    stlInt32      mLineSize;
};

// The rows build on one another and must stay in order. Names match regardless of case: "ABC" and
// "aBc" reuse the record made by "abc", so four declarations leave two records, each carrying the
// type of its last declaration.
TEST_F( HostVariableTest, DeclaringKeepsOneRecordPerNameAndResetsItToNull )
{
    struct Case
    {
        const char * mName;
        stlInt32     mType;
        stlInt32     mPrecision;
        stlInt32     mScale;
        stlInt32     mUnit;
        // Number of records in the list after this row has run, not a count for the row alone.
        stlInt32     mCount;
    };
    const Case sCases[] =
    {
        { "abc",  SQL_NUMERIC,        10,      0,       0, 1 },
        { "ABC",  SQL_VARCHAR,        10,      0,       2, 1 },
        { "Def",  SQL_TYPE_TIMESTAMP, 6,       INT_MIN, 0, 2 },
        { "aBc",  SQL_INTERVAL_DAY,   2,       INT_MIN, 0, 2 },
    };

    for( const Case & sCase : sCases )
    {
        Declare( sCase.mName, sCase.mType, sCase.mPrecision, sCase.mScale, sCase.mUnit );
        ztqHostVariable * sVar = Find( sCase.mName );
        ASSERT_NE( sVar, nullptr ) << sCase.mName;
        EXPECT_EQ( Count(), sCase.mCount ) << sCase.mName;
        EXPECT_EQ( sVar->mBindType, ZTQ_HOST_BIND_DECLARED );
        // An indicator of -1 marks NULL. From the second row on this also proves the reset,
        // because "ABC" meets the record to which the first row gave the value "7".
        EXPECT_EQ( sVar->mIndicator, -1 ) << sCase.mName;
        EXPECT_EQ( sVar->mSqlType, sCase.mType );
        EXPECT_EQ( sVar->mPrecision, sCase.mPrecision );
        EXPECT_EQ( sVar->mScale, sCase.mScale );
        EXPECT_EQ( sVar->mLengthUnit, sCase.mUnit );
        EXPECT_EQ( sVar->mValue[0], '\0' );

        /* a value given now is gone after the next declaration of the name */
        ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)sCase.mName, (stlChar *)"7", &mErrorStack ), STL_SUCCESS );
    }
    // Names are stored in upper case. ABC is still first although "aBc" was declared after "Def",
    // so declaring again changes a record where it stands and does not move it to the end.
    EXPECT_STREQ( gZtqHostVarList->mName, "ABC" );
    EXPECT_STREQ( gZtqLastHostVar->mName, "DEF" );
    // The tail pointer must name the true last record, with nothing linked behind it.
    EXPECT_EQ( gZtqLastHostVar->mNext, nullptr );
}

TEST_F( HostVariableTest, TextAssignmentSetsValueAndIndicatorButNeverPrecision )
{
    struct Case
    {
        stlInt32 mType;
        stlInt32 mPrecision;
        size_t   mLength;
        // The indicator and text length expected after the assignment: the length of the text, but
        // at most 16000.
        stlInt64 mKept;
    };
    // The cap comes from the record and not from the declared precision: 20000 characters given to
    // a CHAR of precision 5 leave 16000, not 5. With precision 16001, a text of 16001 still loses
    // one character. An empty text gives indicator 0, which is a value and not NULL.
    const Case sCases[] =
    {
        { SQL_NUMERIC, 10,    2,     2     },
        { SQL_VARCHAR, 16001, 0,     0     },
        { SQL_VARCHAR, 16001, 16000, 16000 },
        { SQL_VARCHAR, 16001, 16001, 16000 },
        { SQL_CHAR,    5,     20000, 16000 },
    };

    for( const Case & sCase : sCases )
    {
        // Declaring "v" again for each row clears the value of the row before. The assignment then
        // uses "V", so the lookup across upper and lower case is exercised as well.
        Declare( "v", sCase.mType, sCase.mPrecision, 0, 0 );
        std::string sText( sCase.mLength, '9' );
        ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)"V", (stlChar *)sText.c_str(), &mErrorStack ), STL_SUCCESS );
        ztqHostVariable * sVar = Find( "v" );
        EXPECT_EQ( sVar->mIndicator, sCase.mKept ) << sCase.mLength;
        EXPECT_EQ( sVar->mPrecision, sCase.mPrecision ) << sCase.mLength;
        EXPECT_EQ( std::string( sVar->mValue ), sText.substr( 0, (size_t)sCase.mKept ) );
    }

    /* the elapsed-time variable too keeps its declared size */
    ASSERT_EQ( ztqAllocSysHostVariable( &mErrorStack ), STL_SUCCESS );
    // Assigned by its lower-case name and found by the upper-case one. The text "1.500000" has 8
    // characters, so the indicator becomes 8 while the precision stays 16001.
    ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)"var_elapsed_time__", (stlChar *)"1.500000", &mErrorStack ),
               STL_SUCCESS );
    ztqHostVariable * sTime = Find( "VAR_ELAPSED_TIME__" );
    EXPECT_EQ( sTime->mPrecision, 16001 );
    EXPECT_EQ( sTime->mIndicator, 8 );
    EXPECT_STREQ( sTime->mValue, "1.500000" );
}

/*
 * What the server sends back for a variable must fit its declared type:
 * the range of the integer types, the whole digits of NUMERIC, the length
 * of the character types in their unit.  Declared through \var itself.
 */
TEST_F( HostVariableTest, AValueFromTheServerFitsTheDeclaredTypeOrIs22003Or22001 )
{
    // NUMERIC is judged by its whole digits, precision minus scale: numeric(4,2) leaves two, so
    // 99.99 and 12.345 pass and 123.4 fails. Surplus fraction digits are no error. For characters
    // the unit decides: two umlauts are 4 bytes and too long for varchar(3), while three of them,
    // 6 bytes, fit varchar(3 char). For varbinary(2) the limit is 4 hex digits, so a length of 6
    // is refused even when the text at hand is "AABB".
    const struct
    {
        const char * mType;
        const char * mValue;
        // The marker -2 is free for this use because ODBC gives -1 to SQL_NULL_DATA and -4 to
        // SQL_NO_TOTAL, and both of those appear in the table as real indicators.
        stlInt64     mIndicator;   /* -2: the text's own length */
        const char * mState;       /* NULL when the value fits */
    } sCases[] = {
        { "integer",          "2147483647",            -2, NULL },
        { "integer",          "-2147483648",           -2, NULL },
        { "integer",          "2147483648",            -2, "22003" },
        { "integer",          "-2147483649",           -2, "22003" },
        { "integer",          "9999999999",            -2, "22003" },
        { "native_integer",   "2147483648",            -2, "22003" },
        { "smallint",         "32767",                 -2, NULL },
        { "smallint",         "32768",                 -2, "22003" },
        { "native_smallint",  "-32769",                -2, "22003" },
        { "bigint",           "9223372036854775807",   -2, NULL },
        { "bigint",           "-9223372036854775808",  -2, NULL },
        { "bigint",           "9223372036854775808",   -2, "22003" },
        { "bigint",           "9223372036854776000",   -2, "22003" },
        { "native_bigint",    "-9223372036854775809",  -2, "22003" },
        { "numeric(4,2)",     "99.99",                 -2, NULL },
        { "numeric(4,2)",     "12.345",                -2, NULL },
        { "numeric(4,2)",     "123.4",                 -2, "22003" },
        { "number(5)",        "123456",                -2, "22003" },
        { "varchar(3)",       "abc",                   -2, NULL },
        { "varchar(3)",       "abcd",                  -2, "22001" },
        { "varchar(3)",       "\xC3\xA4\xC3\xB6",     -2, "22001" },
        /* a length beyond the text: the driver cut the value to the column */
        { "varchar(3)",       "abc",                    4, "22001" },
        { "varchar(3 char)",  "\xC3\xA4\xC3\xB6\xC3\xBC", -2, NULL },
        { "varchar(3 char)",  "\xC3\xA4\xC3\xB6\xC3\xBCx", -2, "22001" },
        { "varchar(3 char)",  "abc",                    4, "22001" },
        { "char(2)",          "abc",                   -2, "22001" },
        { "long varchar",     "any length at all",     -2, NULL },
        /* a value the driver cut at the buffer: the length it tells, or none (SQL_NO_TOTAL) */
        { "long varchar",     "abc",                    4, "22001" },
        { "varchar(5)",       "abc",           SQL_NO_TOTAL, "22001" },
        /* binary in hex, two digits a byte; the exact fit and the empty value fit */
        { "varbinary(2)",     "AABB",                  -2, NULL },
        { "varbinary(2)",     "",                      -2, NULL },
        { "varbinary(2)",     "AABBCC",                -2, "22001" },
        { "varbinary(2)",     "AABB",                   6, "22001" },
        { "binary(2)",        "AABB",                  -2, NULL },
        { "binary(2)",        "AABBCC",                -2, "22001" },
        { "binary(2)",        "AABB",                   6, "22001" },
        { "binary varying(3)", "AABBCCDD",             -2, "22001" },
        { "long varbinary",   "AABBCCDDEEFF",          -2, NULL },
        { "long varbinary",   "AABB",                   6, "22001" },
        { "date",             "not looked at",         -2, NULL },
        /* NULL fits every type */
        { "integer",          "2147483648",            SQL_NULL_DATA, NULL },
        { "varchar(1)",       "abc",                   SQL_NULL_DATA, NULL },
    };
    // The byte sequences in the table are UTF-8, and the rows declared in characters come out
    // right only if they are counted as such. The setting is global, so the old one is kept and
    // put back after the loop.
    dtlCharacterSetID sCharSet = gZtqCharacterSet;
    gZtqCharacterSet = DTL_UTF8;

    for( const auto & sCase : sCases )
    {
        // Each row declares the same name again, so a single record takes on one type after
        // another and is NULL at the start of each check.
        std::string sCommand = std::string( "\\var checked " ) + sCase.mType;
        ASSERT_EQ( ztqProcessCommand( sCommand.data(), &mRegion, &mErrorStack ), STL_SUCCESS ) << sCommand;
        ztqHostVariable * sVariable = Find( "CHECKED" );
        ASSERT_NE( sVariable, nullptr );

        // strlen counts bytes, so the two umlauts give 4. This is the same measure as the length a
        // driver reports.
        stlInt64  sIndicator = ( sCase.mIndicator == -2 ) ? (stlInt64)strlen( sCase.mValue ) : sCase.mIndicator;
        stlStatus sStatus = ztqCheckHostValue( sVariable, sCase.mValue, sIndicator, &mErrorStack );
        if( sCase.mState == NULL )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mType << " " << sCase.mValue;
        }
        else
        {
            ASSERT_EQ( sStatus, STL_FAILURE ) << sCase.mType << " " << sCase.mValue;
            stlChar sMessage[1024];
            STL_IGNORE( stlMakeErrorMessage( sMessage, sizeof( sMessage ), stlGetLastErrorData( &mErrorStack ), 0 ) );
            // The SQLSTATE is read out of the formatted message: five characters from offset 4. A
            // change to the prefix of the message format would break this comparison.
            EXPECT_EQ( std::string( sMessage ).substr( 4, 5 ), sCase.mState ) << sCase.mType << " " << sCase.mValue;
        }
        /* the variable itself is never touched */
        EXPECT_EQ( sVariable->mIndicator, SQL_NULL_DATA );
        // Clears the error of this row, so that the message read for the next failing row is its
        // own.
        STL_INIT_ERROR_STACK( &mErrorStack );
    }
    gZtqCharacterSet = sCharSet;
}

// A script may have taken the system name first, with another type. Allocation must then turn that
// record into the elapsed-time variable: still one record, now VARCHAR of 16001 with unit 2, and
// the old value "5" replaced by NULL.
TEST_F( HostVariableTest, SystemVariableIsRetypedWhenALoginScriptDeclaredIt )
{
    Declare( "Var_Elapsed_Time__", SQL_NUMERIC, 10, 0, 0 );
    ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)"VAR_ELAPSED_TIME__", (stlChar *)"5", &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( ztqAllocSysHostVariable( &mErrorStack ), STL_SUCCESS );

    EXPECT_EQ( Count(), 1 );
    ztqHostVariable * sTime = Find( "VAR_ELAPSED_TIME__" );
    EXPECT_EQ( sTime->mSqlType, SQL_VARCHAR );
    EXPECT_EQ( sTime->mPrecision, 16001 );
    EXPECT_EQ( sTime->mLengthUnit, 2 );
    EXPECT_EQ( sTime->mIndicator, -1 );
}

// Stored names are in upper case, but the message must quote what the user typed: "nOpe" gives:
// Bind variable "nOpe" not declared. Lookup, printing and assignment are each tried against an
// empty list.
TEST_F( HostVariableTest, UndeclaredNamesAre40002WithTheNameAsTyped )
{
    struct Case
    {
        const char *                      mName;
        std::function<stlStatus( void )> mCall;
    };
    const Case sCases[] =
    {
        { "nOpe",  [&] { ztqHostVariable * sVar; return ztqGetHostVariable( (stlChar *)"nOpe", &sVar, &mErrorStack ); } },
        { "Other", [&] { return ztqPrintHostVariable( (stlChar *)"Other", &mRegion, &mErrorStack ); } },
        { "x",     [&] { return ztqAssignSysHostVariable( (stlChar *)"x", (stlChar *)"1", &mErrorStack ); } },
    };

    for( const Case & sCase : sCases )
    {
        // The stack is emptied for each row, so the code and message read below belong to this
        // call.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( sCase.mCall(), STL_FAILURE ) << sCase.mName;
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40002 ) << sCase.mName;
        EXPECT_EQ( std::string( stlGetLastErrorMessage( &mErrorStack ) ),
                   std::string( "Bind variable \"" ) + sCase.mName + "\" not declared" );
    }
}

/*
 * A record holds 127 bytes of a name.  A longer name used to be cut, so
 * two long names that begin alike were one variable; it is refused at
 * every place that takes a name, and a name of 127 bytes is kept whole.
 */
TEST_F( HostVariableTest, NamesLongerThanARecordHoldsAre40066NeverCut )
{
    // The lengths are chosen around the limit: 127 bytes is the longest name accepted, "Tail"
    // makes 131 and "Other" makes 132. The two long names share their first 127 bytes, so cutting
    // them would turn them into the same name.
    const std::string sKept( 127, 'k' );
    const std::string sLong = std::string( 127, 'p' ) + "Tail";
    const std::string sTwin = std::string( 127, 'p' ) + "Other";
    // The message is expected to quote the whole name as typed, neither cut nor in upper case.
    const std::string sMessage = "Bind variable name \"" + sLong + "\" is too long: a name holds at most 127 bytes";
    struct Case
    {
        std::string                       mWhat;
        std::function<stlStatus( void )> mCall;
        stlInt32                          mError;   /* 0: accepted */
    };
    // Gives the command processor a writable copy of the text. The vector holds no terminator of
    // its own, so two zero bytes are added at the end.
    auto sCommand = [&]( const std::string & aText )
    {
        std::vector<char> sText( aText.begin(), aText.end() );
        sText.resize( sText.size() + 2, '\0' );
        return ztqProcessCommand( sText.data(), &mRegion, &mErrorStack );
    };
    /* a command's handler, without the connection rule: \exec wants a connection */
    auto sHandler = [&]( const std::string & aText )
    {
        // Parses the command and then calls its handler straight from the table, indexed by the
        // command type. A name may be refused by the parser or by the handler; both end in
        // STL_FAILURE, and the error code checked below is the same.
        std::vector<char> sText( aText.begin(), aText.end() );
        ztqCmdTree      * sTree = NULL;
        sText.resize( sText.size() + 2, '\0' );
        if( ztqCmdParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ) != STL_SUCCESS )
        {
            return STL_FAILURE;
        }
        return gZtqCmdFuncs[sTree->mCmdType]( sTree, sText.data(), &mRegion, &mErrorStack );
    };
    // Parses SQL without running it, so the names need not be declared. It also checks that a tree
    // is handed back exactly when parsing succeeds.
    auto sClassify = [&]( const std::string & aText )
    {
        std::string  sText = aText;
        ztqSqlTree * sTree = NULL;
        stlStatus    sStatus = ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack );
        EXPECT_EQ( sTree == NULL, sStatus == STL_FAILURE ) << aText;
        return sStatus;
    };
    // Order matters for one pair: "declare 127" creates the variable that "print 127" shows. The
    // remaining rows reach the limit by other ways: direct calls, command handlers, and input,
    // output, indicator and assignment references in SQL.
    const Case sCases[] =
    {
        { "declare 127",        [&] { return sCommand( "\\var " + sKept + " integer" ); },                 0 },
        { "declare 131",        [&] { return sCommand( "\\var " + sLong + " integer" ); },                 40066 },
        { "declare its twin",   [&] { return sCommand( "\\var " + sTwin + " varchar(10)" ); },             40066 },
        { "declare directly",   [&] { ztqHostVarType sType = { SQL_INTEGER, 10, 0, 0, 0 };
                                      return ztqDeclareHostVariable( (stlChar *)sLong.c_str(), &sType, &mErrorStack ); },
                                40066 },
        { "print 127",          [&] { return sCommand( "\\print " + sKept ); },                             0 },
        { "print 131",          [&] { return sCommand( "\\print " + sLong ); },                             40066 },
        { "look up 131",        [&] { ztqHostVariable * sVar;
                                      return ztqGetHostVariable( (stlChar *)sLong.c_str(), &sVar, &mErrorStack ); },
                                40066 },
        { "assign 131",         [&] { return sHandler( "\\exec :" + sLong + " := 1" ); },                 40066 },
        { "dynamic sql 131",    [&] { return sHandler( "\\dynamic sql :" + sLong ); },                    40066 },
        { "reference 127",      [&] { return sClassify( "SELECT :" + sKept + " FROM DUAL" ); },            0 },
        { "reference 131",      [&] { return sClassify( "SELECT :" + sLong + " FROM DUAL" ); },            40066 },
        { "out reference 131",  [&] { return sClassify( "SELECT a INTO :" + sLong + " FROM t" ); },        40066 },
        { "indicator 131",      [&] { return sClassify( "SELECT a INTO :" + sKept + " :" + sLong + " FROM t" ); },
                                40066 },
        { "assignment 131",     [&] { return sClassify( "BEGIN :" + sLong + " := 1; END;" ); },            40066 },
    };

    /* the twin would have answered to the first name's record */
    Declare( std::string( 127, 'p' ).c_str(), SQL_INTEGER, 10, 0, 0 );

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mWhat );
        STL_INIT_ERROR_STACK( &mErrorStack );
        stlStatus sStatus = STL_FAILURE;
        // Capturing keeps the output of \print out of the test log. The status is handed out
        // through the reference, since Capture itself returns the text.
        std::string sOutput = Capture( [&] { sStatus = sCase.mCall(); } );
        if( sCase.mError == 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << stlGetLastErrorMessage( &mErrorStack );
            continue;
        }
        EXPECT_EQ( sStatus, STL_FAILURE );
        // A depth of 1 means the refusal is reported once, without a second error such as 40002
        // stacked on top of it.
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), sCase.mError );
        // The twin's message quotes its own name, so it cannot equal the text built from the first
        // long name. For that row the code and the depth are enough.
        if( sCase.mWhat.find( "twin" ) == std::string::npos )
        {
            EXPECT_EQ( std::string( stlGetLastErrorMessage( &mErrorStack ) ), sMessage );
        }
    }

    ztqHostVariable * sVar = Find( sKept.c_str() );
    ASSERT_NE( sVar, nullptr );
    // All 127 bytes are kept, in upper case.
    EXPECT_EQ( std::string( sVar->mName ), std::string( 127, 'K' ) );
    sVar = Find( std::string( 127, 'p' ).c_str() );
    ASSERT_NE( sVar, nullptr );
    // The twin was to be varchar(10). Had its name been cut to 127 bytes, it would have retyped
    // this record, so INTEGER shows that it was left alone.
    EXPECT_EQ( sVar->mSqlType, SQL_INTEGER );
    // The two records are the 127-byte k name from the table and the 127-byte p name declared
    // before the loop. No refused name left one behind.
    EXPECT_EQ( Count(), 2 );
}

// The links of the copy must point into the copy. If the indicator pointer were carried over as it
// is, it would still refer to the source list and dangle once that list is gone.
TEST_F( HostVariableTest, CopiedReferencesLinkTheirIndicatorsInsideTheCopy )
{
    ztqHostVariable sRefs[3];
    ztqHostVariable * sCopy = NULL;

    // Zeroing supplies the links that are not set below: the mNext of the last entry ends the
    // list, and the entries without an indicator have a null one.
    stlMemset( sRefs, 0x00, STL_SIZEOF( sRefs ) );
    stlStrcpy( sRefs[0].mName, "a" );
    sRefs[0].mBindType = ZTQ_HOST_BIND_OUT;
    sRefs[0].mIndicatorVariable = &sRefs[1];
    sRefs[0].mNext = &sRefs[1];
    stlStrcpy( sRefs[1].mName, "ai" );
    sRefs[1].mBindType = ZTQ_HOST_BIND_INDICATOR;
    sRefs[1].mNext = &sRefs[2];
    stlStrcpy( sRefs[2].mName, "b" );
    sRefs[2].mBindType = ZTQ_HOST_BIND_IN;

    ASSERT_EQ( ztqCloneHostVarList( sRefs, &sCopy, &mErrorStack ), STL_SUCCESS );
    ASSERT_NE( sCopy, nullptr );
    ASSERT_NE( sCopy->mNext, nullptr );
    ASSERT_NE( sCopy->mNext->mNext, nullptr );
    EXPECT_EQ( sCopy->mNext->mNext->mNext, nullptr );

    const char *   sNames[] = { "a", "ai", "b" };
    stlInt32       i = 0;
    for( ztqHostVariable * sVar = sCopy; sVar != NULL; sVar = sVar->mNext, i++ )
    {
        // Each node must be a new one, with the order, names and bind types of the source.
        EXPECT_NE( sVar, &sRefs[i] );
        EXPECT_STREQ( sVar->mName, sNames[i] );
        EXPECT_EQ( sVar->mBindType, sRefs[i].mBindType );
    }
    // In the source, "a" points to "ai" both as its next node and as its indicator, so in the copy
    // both links must lead to the same new node.
    EXPECT_EQ( sCopy->mIndicatorVariable, sCopy->mNext );
    EXPECT_EQ( sCopy->mNext->mIndicatorVariable, nullptr );

    // The caller owns the copy and frees it node by node from the heap. mNext is read before the
    // free because the node is gone afterwards.
    while( sCopy != NULL )
    {
        ztqHostVariable * sNext = sCopy->mNext;
        stlFreeHeap( sCopy );
        sCopy = sNext;
    }

    // An empty list is valid input: it succeeds and yields an empty copy.
    ASSERT_EQ( ztqCloneHostVarList( NULL, &sCopy, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sCopy, nullptr );
}

// The column is as wide as the longer of name and value. "null" needs 4, so ABC gets one leading
// blank and four dashes; "10" is shorter than ABC, so the width is 3. Numbers are set to the
// right, text to the left, with "S" filled up to the five characters of "hello".
TEST_F( HostVariableTest, PrintOneVariable )
{
    struct Case
    {
        const char * mName;
        stlInt32     mType;
        const char * mValue;
        const char * mOutput;
    };
    const Case sCases[] =
    {
        { "abc", SQL_NUMERIC, NULL,    " ABC\n----\nnull\n" },
        { "abc", SQL_NUMERIC, "10",    "ABC\n---\n 10\n" },
        { "s",   SQL_VARCHAR, "hello", "S    \n-----\nhello\n" },
    };

    for( const Case & sCase : sCases )
    {
        // Declaring "abc" again drops the value of an earlier row. A row without a value prints
        // the NULL that the declaration leaves.
        Declare( sCase.mName, sCase.mType, 10, 0, 2 );
        if( sCase.mValue != NULL )
        {
            ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)sCase.mName, (stlChar *)sCase.mValue, &mErrorStack ),
                       STL_SUCCESS );
        }
        stlStatus sStatus = STL_FAILURE;
        EXPECT_EQ( Capture( [&] { sStatus = ztqPrintHostVariable( (stlChar *)sCase.mName, &mRegion, &mErrorStack ); } ),
                   sCase.mOutput ) << sCase.mName;
        EXPECT_EQ( sStatus, STL_SUCCESS );
    }
}

// Both types hold the same timestamp structure, and the declared type decides what is shown: the
// timestamp prints its time with the fraction, the date leaves it out.
TEST_F( HostVariableTest, PrintedTimestampKeepsItsTimeOfDay )
{
    struct Case
    {
        stlInt32     mType;
        const char * mShown;
        const char * mHidden;
    };
    const Case sCases[] =
    {
        { SQL_TYPE_TIMESTAMP, "23:59:59.25", NULL },
        { SQL_TYPE_DATE,      "1999-12-31", ".25" },
    };

    for( const Case & sCase : sCases )
    {
        Declare( "t", sCase.mType, 6, INT_MIN, 0 );
        ztqHostVariable * sVar = Find( "t" );
        // The fraction field counts nanoseconds, so 250000000 is a quarter of a second and is
        // printed as .25.
        SQL_TIMESTAMP_STRUCT sValue = { 1999, 12, 31, 23, 59, 59, 250000000 };
        // Date and time values are kept as a binary structure and not as text, so the value is
        // copied in directly and the indicator holds the size of the structure.
        stlMemmove( sVar->mValue, &sValue, STL_SIZEOF( sValue ) );
        sVar->mIndicator = STL_SIZEOF( sValue );

        std::string sOut = Capture( [&] { EXPECT_EQ( ztqPrintHostVariable( (stlChar *)"t", &mRegion, &mErrorStack ),
                                                     STL_SUCCESS ); } );
        EXPECT_NE( sOut.find( "1999" ), std::string::npos ) << sOut;
        EXPECT_NE( sOut.find( sCase.mShown ), std::string::npos ) << sOut;
        if( sCase.mHidden != NULL )
        {
            // The fraction is present in the stored value, so its absence from the output shows
            // that the DATE type suppressed it.
            EXPECT_EQ( sOut.find( sCase.mHidden ), std::string::npos ) << sOut;
        }
    }
}

TEST_F( HostVariableTest, PrintAllListsEveryVariableInPagesWithTheLongestName )
{
    // The longest name a record can hold, to prove that the listing does not cut it.
    std::string sLong( 127, 'L' );

    // With no variables there is no output at all, not even a header.
    EXPECT_EQ( Capture( [&] { EXPECT_EQ( ztqPrintAllHostVariable( &mRegion, &mErrorStack ), STL_SUCCESS ); } ), "" );

    Declare( "n", SQL_NUMERIC, 10, 0, 0 );
    ASSERT_EQ( ztqAssignSysHostVariable( (stlChar *)"n", (stlChar *)"42", &mErrorStack ), STL_SUCCESS );
    Declare( sLong.c_str(), SQL_VARCHAR, 10, 0, 2 );
    ASSERT_EQ( ztqAllocSysHostVariable( &mErrorStack ), STL_SUCCESS );

    // Three variables exist at this point, so a page size of 2 gives one full page and one with a
    // single row. The line size of 1000 leaves ample room for a row with the 127-byte name.
    gZtqPageSize = 2;
    gZtqLineSize = 1000;
    std::string sOut = Capture( [&] { EXPECT_EQ( ztqPrintAllHostVariable( &mRegion, &mErrorStack ), STL_SUCCESS ); } );

    EXPECT_NE( sOut.find( sLong ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "VAR_ELAPSED_TIME__" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "42" ), std::string::npos ) << sOut;
    /* two pages: two headers, and the empty line only after the full one */
    size_t sFirst = sOut.find( "NAME" );
    ASSERT_NE( sFirst, std::string::npos );
    // A second NAME must be the header of the second page, because none of the three variable
    // names contains that word.
    EXPECT_NE( sOut.find( "NAME", sFirst + 1 ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "\n\nNAME" ), std::string::npos ) << sOut;
    // The last page is not full, so no empty line may follow it.
    EXPECT_NE( sOut.substr( sOut.size() - 2 ), "\n\n" ) << sOut;
}

}  // namespace
