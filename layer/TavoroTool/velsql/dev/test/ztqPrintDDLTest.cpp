/*
 * ztqPrintDDLTest.cpp: the DDL statement buffer and its finishers (DDLSIZE),
 * quoting of fetched names and texts, name parts of a command, a view's
 * column list in its stored text, the column
 * types of CREATE TABLE and the TYPE text of DESC.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>
#include <ztqDesc.h>

#include <dtlErrorCode.h>

#include <zllExtension.h>

namespace
{

// Checks the DDL printing helpers and the DESC type text by comparing exact strings. The statement
// tests follow one path: a buffer is allocated at the size held in gZtqDdlSize, opened with the
// authorization line, appended to, then handed to a finisher that either prints it or reports an
// error. The other tests are mostly tables of inputs and expected texts run through one helper
// each. The fixture owns the memory region and the error stack, and it saves the global settings
// that the tests change. Since the size is read from a global, it has to be set before the buffer
// is allocated.
class PrintDDLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        // The error stack is set up before its first use, which is the region allocator call just
        // below.
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
        // These settings are globals that outlive a test, so their values are kept here and put
        // back in TearDown. Otherwise a test that sets the size to 100 or turns the result off
        // would change the tests that run after it.
        mDdlSize = gZtqDdlSize;
        mResult = gZtqPrintResult;
        mSilent = gZtqSilent;
        gZtqPrintResult = STL_TRUE;
        gZtqSilent = STL_FALSE;
    }

    void TearDown() override
    {
        gZtqDdlSize = mDdlSize;
        gZtqPrintResult = mResult;
        gZtqSilent = mSilent;
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    /* A buffer of aSize bytes holding aLength bytes of 'x' after the authorization line. */
    ztqDdlBuffer StatementOf( stlInt32 aSize, stlInt64 aLength )
    {
        ztqDdlBuffer sBuffer;

        gZtqDdlSize = aSize;
        EXPECT_EQ( ztqAllocDdlBuffer( &sBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );
        ztqDdlStart( &sBuffer, NULL );
        EXPECT_LE( sBuffer.mLength, aLength );
        ztqDdlAppend( &sBuffer, "%s", std::string( aLength - sBuffer.mLength, 'x' ).c_str() );
        return sBuffer;
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    stlInt32      mDdlSize;
    stlBool       mResult;
    stlBool       mSilent;
};

// The limits follow from the size of 10000. A statement needs three more bytes for "\n;\n" and one
// for the terminating zero, so 9996 + 4 = 10000 fits and 9997 does not. A section header needs
// "\n\n" and the zero, so 9997 + 3 = 10000 fits and 9998 does not. The "COMMIT;\n" that follows a
// statement does not count against the size: with it, 9996 bytes would already come to 10007.
TEST_F( PrintDDLTest, FinishersPrintOnlyWhatLeavesRoomForTheirEnding )
{
    struct Case
    {
        const char * mName;
        stlInt64     mLength;
        bool         mComment;
        bool         mPrinted;
    };
    const Case sCases[] = {
        { "statement of 9996 bytes", 9996, false, true },
        { "statement of 9997 bytes", 9997, false, false },
        { "section header of 9997 bytes", 9997, true, true },
        { "section header of 9998 bytes", 9998, true, false },
    };

    for( const auto & sCase : sCases )
    {
        // Emptied for each case, so that the error code read further down belongs to this case and
        // not to the refusal before it.
        STL_INIT_ERROR_STACK( &mErrorStack );
        ztqDdlBuffer sBuffer = StatementOf( 10000, sCase.mLength );
        // The cases lie one byte apart, so the test means nothing unless the buffer was filled to
        // exactly the length asked for.
        ASSERT_EQ( sBuffer.mLength, sCase.mLength ) << sCase.mName;

        testing::internal::CaptureStdout();
        stlStatus sStatus = sCase.mComment ? ztqFinishPrintComment( &sBuffer, &mErrorStack )
                                           : ztqFinishPrintDDL( &sBuffer, &mErrorStack );
        // The capture ends before the expectations run, so that their failure messages reach the
        // real output.
        std::string sOut = testing::internal::GetCapturedStdout();

        EXPECT_EQ( sStatus == STL_SUCCESS, sCase.mPrinted ) << sCase.mName;
        if( sCase.mPrinted )
        {
            std::string sEnding = sCase.mComment ? "\n\n" : "\n;\nCOMMIT;\n";
            // mText is read after the finisher has run, so this also requires that the ending is
            // printed without being left in the buffer's text.
            EXPECT_EQ( sOut, std::string( sBuffer.mText ) + sEnding ) << sCase.mName;
        }
        else
        {
            EXPECT_EQ( sOut, "" ) << sCase.mName;
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE ) << sCase.mName;
        }
    }
}

TEST_F( PrintDDLTest, StatementGrownPastDdlsizeIsRefusedAndNothingPrinted )
{
    ztqDdlBuffer sBuffer = StatementOf( 100, 90 );

    // The clause is 32 bytes long and would bring the statement to 122. The append keeps what
    // fits, 99 bytes and the terminating zero in a buffer of 100, and reports nothing itself. The
    // refusal comes from the finisher, which finds that 99 bytes leave no room for the ending.
    ztqDdlAppend( &sBuffer, "\n    %s ", "A CLAUSE THAT DOES NOT FIT" );
    EXPECT_EQ( sBuffer.mLength, 99 );
    EXPECT_EQ( stlStrlen( sBuffer.mText ), 99u );
    /* later clauses add nothing to a cut statement */
    ztqDdlAppend( &sBuffer, "MORE" );
    EXPECT_EQ( sBuffer.mLength, 99 );

    testing::internal::CaptureStdout();
    EXPECT_EQ( ztqFinishPrintDDL( &sBuffer, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE );
}

TEST_F( PrintDDLTest, ResultOffRunsTheSizeCheckButPrintsNothing )
{
    // The setting is turned off before both statements, and one capture spans both finishers. With
    // a size of 100 the longest statement that passes is 96 bytes, so 50 succeeds and 97 fails
    // just as it would with printing on.
    gZtqPrintResult = STL_FALSE;
    ztqDdlBuffer sFits = StatementOf( 100, 50 );
    testing::internal::CaptureStdout();
    EXPECT_EQ( ztqFinishPrintDDL( &sFits, &mErrorStack ), STL_SUCCESS );
    ztqDdlBuffer sTooLong = StatementOf( 100, 97 );
    EXPECT_EQ( ztqFinishPrintDDL( &sTooLong, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE );
}

TEST_F( PrintDDLTest, StatementOpensWithTheAuthorizationLine )
{
    ztqDdlBuffer sBuffer;
    gZtqDdlSize = 200;
    ASSERT_EQ( ztqAllocDdlBuffer( &sBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );

    ztqDdlStart( &sBuffer, "U1" );
    ztqDdlAppend( &sBuffer, "\nCREATE TABLE \"%s\".\"%s\" ", "S", "T" );
    EXPECT_STREQ( sBuffer.mText, "\nSET SESSION AUTHORIZATION \"U1\"; \nCREATE TABLE \"S\".\"T\" " );
    // Starting again on a used buffer drops the earlier text: the CREATE TABLE clause is gone and
    // only the new line remains. A NULL user stands for "SYS".
    ztqDdlStart( &sBuffer, NULL );
    EXPECT_STREQ( sBuffer.mText, "\nSET SESSION AUTHORIZATION \"SYS\"; " );
}

// The doubling is done in place, so the field must be larger than the name it receives. Only the
// quote character passed in is doubled, which is why "it's" stays as it is when '"' is asked for.
// Quotes that already stand in pairs are not taken as escaped: two quotes, x and one quote become
// four, x and two.
TEST_F( PrintDDLTest, QuotesInsideFetchedTextsAreDoubled )
{
    struct Case
    {
        const char * mText;
        char         mQuote;
        const char * mExpected;
    };
    const Case sCases[] = {
        { "a\"b", '"', "a\"\"b" },
        { "it's", '\'', "it''s" },
        { "it's", '"', "it's" },
        { "\"", '"', "\"\"" },
        { "\"\"x\"", '"', "\"\"\"\"x\"\"" },
        { "", '\'', "" },
        { "plain", '\'', "plain" },
    };

    for( const auto & sCase : sCases )
    {
        char sText[ZTQ_DICT_QUOTED_NAME_SIZE];
        stlStrncpy( sText, sCase.mText, ZTQ_DICT_NAME_SIZE );
        ztqDoubleQuotes( sText, sizeof( sText ), sCase.mQuote );
        EXPECT_STREQ( sText, sCase.mExpected ) << sCase.mText;
    }

    /* a name of 127 quotes still fits its doubled field */
    char sAllQuotes[ZTQ_DICT_QUOTED_NAME_SIZE];
    std::string sName( ZTQ_DICT_NAME_SIZE - 1, '"' );
    stlStrncpy( sAllQuotes, sName.c_str(), ZTQ_DICT_NAME_SIZE );
    // This is the worst case for the field's size, as every character of the longest name grows to
    // two.
    ztqDoubleQuotes( sAllQuotes, sizeof( sAllQuotes ), '"' );
    EXPECT_EQ( std::string( sAllQuotes ), std::string( 2 * ( ZTQ_DICT_NAME_SIZE - 1 ), '"' ) );
}

// The list is the text between the first parenthesis outside quotes and the one that closes it,
// blanks included. In "V(1)"( "C" ) ( "D" ) the parentheses of the quoted name are passed over and
// the second list is ignored. A doubled quote closes and reopens the quoted name, so a parenthesis
// between two such pairs still counts as quoted. Empty parentheses are a list of length 0, while a
// list left open, or a quote left open inside it, counts as no list.
TEST_F( PrintDDLTest, ViewColumnListIsCutOutsideQuotedNames )
{
    struct Case
    {
        const char * mStored;
        const char * mExpected;     /* nullptr: no list is found */
    };
    const Case sCases[] = {
        { "( \"A\", \"B\" )", " \"A\", \"B\" " },
        { "( \"SUM(QTY)\", \"B\" )", " \"SUM(QTY)\", \"B\" " },
        { "( \"a)b\" )", " \"a)b\" " },
        { "( \"x\"\")\"\"y\" )", " \"x\"\")\"\"y\" " },
        { "\"V(1)\"( \"C\" ) ( \"D\" )", " \"C\" " },
        { "()", "" },
        { "", nullptr },
        { "\"A\", \"B\"", nullptr },
        { "( \"A\"", nullptr },
        { "( \"A)", nullptr },
    };

    for( const auto & sCase : sCases )
    {
        // Both results start with values that no found list can have, so a call that reports
        // success without setting them does not pass unnoticed.
        const stlChar * sStart  = NULL;
        stlInt32        sLength = -1;
        stlBool         sFound  = ztqFindViewColumnList( sCase.mStored, &sStart, &sLength );

        if( sCase.mExpected == nullptr )
        {
            EXPECT_EQ( sFound, STL_FALSE ) << sCase.mStored;
        }
        else
        {
            ASSERT_EQ( sFound, STL_TRUE ) << sCase.mStored;
            // The list is given as a start and a length, so exactly sLength bytes are taken for
            // the comparison.
            EXPECT_EQ( std::string( sStart, sLength ), sCase.mExpected ) << sCase.mStored;
        }
    }
}

// The limit applies to the name as the dictionary holds it, not to the text as typed. A quoted
// part with 256 quotes between its outer quotes makes a name of 128 quotes and is accepted, and
// one more N makes 129 and is refused. Cutting such a name instead could make the command act on
// another object.
TEST_F( PrintDDLTest, NamePartLongerThanItsFieldIsRefusedNotCut )
{
    struct Case
    {
        std::string mPart;
        bool        mAccepted;
        std::string mName;
    };
    const std::string s128( 128, 'N' );
    const std::string sQuotes64( 64, '"' );
    const std::string sDoubled64( 128, '"' );
    const std::vector<Case> sCases = {
        { "ENVOY", true, "ENVOY" },
        { "\"envoy\"", true, "envoy" },
        /* inside quotes "" is one " of the name */
        { "\"a\"\"b\"", true, "a\"b" },
        { "\"\"\"a\"\"\"", true, "\"a\"" },
        { "\"\"\"\"", true, "\"" },
        /* the dictionary's longest names, 128 bytes */
        { s128, true, s128 },
        { s128 + "N", false, "" },
        { "\"" + s128 + "\"", true, s128 },
        { "\"" + s128 + "N\"", false, "" },
        /* measured after the doubled quotes are made single */
        { "\"" + sDoubled64 + sDoubled64 + "\"", true, sQuotes64 + sQuotes64 },
        { "\"" + sDoubled64 + sDoubled64 + "N\"", false, "" },
    };

    for( const auto & sCase : sCases )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        // The identifier points into this copy, which must therefore live until the call and its
        // checks are done.
        std::string   sText = sCase.mPart;
        ztqIdentifier sPart = { sText.data(), NULL };
        char          sName[ZTQ_DICT_NAME_SIZE];

        stlStatus sStatus = ztqGetNamePart( &sPart, sName, &mErrorStack );
        EXPECT_EQ( sStatus == STL_SUCCESS, sCase.mAccepted ) << sCase.mPart;
        if( sCase.mAccepted )
        {
            EXPECT_EQ( std::string( sName ), sCase.mName );
        }
        else
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_INVALID_OBJECT_ID );
            /* the message says which name and why */
            EXPECT_EQ( std::string( stlGetLastDetailErrorMessage( &mErrorStack ) ),
                       "name " + sCase.mPart + " is longer than 128 bytes" );
        }
    }
}

// Each row gives the full set of column attributes, and the type decides which of them reach the
// text. NATIVE_BIGINT leaves out its precision of 64, and LONG VARYING shows no length or unit.
// For intervals mKind selects the fields: 6 gives SECOND( 2, 6 ), with the leading and fraction
// precisions together, while 12 gives HOUR( 3 ) TO SECOND( 2 ), with each after its own field. A
// kind that does not suit the type, such as 14 or 0 in the last rows, is refused.
TEST_F( PrintDDLTest, ColumnTypesAsCreateTableSpellsThem )
{
    struct Case
    {
        stlInt64     mTypeId;
        stlInt64     mUnit;
        stlInt64     mLength;
        stlInt64     mPrecision;
        stlInt64     mScale;
        stlInt64     mFraction;
        stlInt64     mKind;
        stlInt64     mLeading;
        const char * mExpected;       /* NULL: refused, naming the column and the type */
    };
    // The smallest 32-bit integer, -2147483648, marks a NUMBER without a declared scale. The text
    // is then a plain NUMBER even though the precision is 38. It cannot be confused with a scale
    // of 0.
    const stlInt64 sNoScale = -2147483647L - 1;
    const Case sCases[] = {
        { DTL_TYPE_BOOLEAN, 0, 0, 0, 0, 0, 0, 0, " BOOLEAN" },
        { DTL_TYPE_NATIVE_BIGINT, 0, 0, 64, 0, 0, 0, 0, " NATIVE_BIGINT" },
        { DTL_TYPE_FLOAT, 0, 0, 53, 0, 0, 0, 0, " FLOAT( 53 )" },
        { DTL_TYPE_NUMBER, 0, 0, 38, sNoScale, 0, 0, 0, " NUMBER" },
        { DTL_TYPE_NUMBER, 0, 0, 10, 2, 0, 0, 0, " NUMBER( 10, 2 )" },
        { DTL_TYPE_VARCHAR, 1, 20, 0, 0, 0, 0, 0, " CHARACTER VARYING( 20 CHARACTERS )" },
        { DTL_TYPE_VARCHAR, 2, 20, 0, 0, 0, 0, 0, " CHARACTER VARYING( 20 OCTETS )" },
        { DTL_TYPE_CHAR, 1, 1, 0, 0, 0, 0, 0, " CHARACTER( 1 CHARACTERS )" },
        { DTL_TYPE_LONGVARCHAR, 2, 0, 0, 0, 0, 0, 0, " CHARACTER LONG VARYING" },
        { DTL_TYPE_VARBINARY, 0, 16, 0, 0, 0, 0, 0, " BINARY VARYING( 16 )" },
        { DTL_TYPE_DATE, 0, 0, 0, 0, 0, 0, 0, " DATE" },
        { DTL_TYPE_TIMESTAMP, 0, 0, 0, 0, 3, 0, 0, " TIMESTAMP( 3 ) WITHOUT TIME ZONE" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, 0, 0, 0, 0, 2, 0, 0, " TIME( 2 ) WITH TIME ZONE" },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 0, 0, 0, 0, 0, 7, 4, " INTERVAL YEAR( 4 ) TO MONTH" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, 0, 0, 0, 6, 6, 2, " INTERVAL SECOND( 2, 6 )" },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, 0, 0, 0, 2, 12, 3, " INTERVAL HOUR( 3 ) TO SECOND( 2 )" },
        { DTL_TYPE_ROWID, 0, 0, 0, 0, 0, 0, 0, " ROWID" },
        { DTL_TYPE_DECIMAL, 0, 0, 5, 2, 0, 0, 0, NULL },
        { DTL_TYPE_CLOB, 2, 0, 0, 0, 0, 0, 0, NULL },
        { DTL_TYPE_BLOB, 0, 0, 0, 0, 0, 0, 0, NULL },
        { 25, 0, 0, 0, 0, 0, 0, 0, NULL },
        { -1, 0, 0, 0, 0, 0, 0, 0, NULL },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, 0, 0, 0, 6, 14, 2, NULL },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 0, 0, 0, 0, 0, 0, 2, NULL },
    };

    for( const auto & sCase : sCases )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ztqDdlBuffer sBuffer;
        gZtqDdlSize = 200;
        // The buffer is not started with ztqDdlStart, so its text holds the column type alone and
        // can be compared whole.
        ASSERT_EQ( ztqAllocDdlBuffer( &sBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );

        stlStatus sStatus = ztqAppendColumnType( &sBuffer, "COL", sCase.mTypeId, sCase.mUnit, sCase.mLength,
                                                 sCase.mPrecision, sCase.mScale, sCase.mFraction, sCase.mKind,
                                                 sCase.mLeading, &mErrorStack );
        if( sCase.mExpected != NULL )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mExpected;
            EXPECT_STREQ( sBuffer.mText, sCase.mExpected );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mTypeId;
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), DTL_ERRCODE_NOT_SUPPORTED_TYPE ) << sCase.mTypeId;
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "column \"COL\"" ) << sCase.mTypeId;
        }
    }
}

// The error has two parts with different jobs: the message names the type and the detail names the
// column. The table of column types checks only the code and the detail, so the type's name is
// checked here.
TEST_F( PrintDDLTest, UnprintableTypeErrorNamesTheType )
{
    ztqDdlBuffer sBuffer;
    gZtqDdlSize = 200;
    ASSERT_EQ( ztqAllocDdlBuffer( &sBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );

    ASSERT_EQ( ztqAppendColumnType( &sBuffer, "AMOUNT", DTL_TYPE_DECIMAL, 0, 0, 5, 2, 0, 0, 0, &mErrorStack ),
               STL_FAILURE );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "not supported data type ( DECIMAL )" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), "column \"AMOUNT\"" );
}

// The concise type alone does not settle the text, as the type name and some flags also count.
// SQL_TYPE_TIMESTAMP named DATE shows no precision, and SQL_FLOAT shows one when named FLOAT but
// not when named NUMBER. A DECIMAL shows (5,2) only when mFixed is 1. VARCHAR adds CHAR for a
// length in characters, while NVARCHAR does not. Precisions go inside the name where needed, so
// "TIME WITH TIME ZONE" with precision 2 becomes "TIME(2) WITH TIME ZONE".
TEST_F( PrintDDLTest, DescTypeTextByConciseType )
{
    struct Case
    {
        SQLSMALLINT  mConciseType;
        const char * mTypeName;
        SQLSMALLINT  mUnit;
        SQLULEN      mLength;
        SQLSMALLINT  mPrecision;
        SQLSMALLINT  mScale;
        SQLSMALLINT  mFixed;
        SQLINTEGER   mInterval;
        const char * mExpected;
    };
    const Case sCases[] = {
        { SQL_VARCHAR, "VARCHAR", SQL_CLU_CHARACTERS, 10, 0, 0, 0, 0, "VARCHAR(10 CHAR)" },
        { SQL_VARCHAR, "VARCHAR", SQL_CLU_OCTETS, 10, 0, 0, 0, 0, "VARCHAR(10)" },
        { SQL_CHAR, "CHAR", SQL_CLU_CHARACTERS, 1, 0, 0, 0, 0, "CHAR(1 CHAR)" },
        { SQL_VARBINARY, "VARBINARY", 0, 16, 0, 0, 0, 0, "VARBINARY(16)" },
        { SQL_WVARCHAR, "NVARCHAR", SQL_CLU_CHARACTERS, 8, 0, 0, 0, 0, "NVARCHAR(8)" },
        { SQL_NUMERIC, "NUMBER", 0, 0, 10, 2, 1, 0, "NUMBER(10,2)" },
        { SQL_NUMERIC, "NUMBER", 0, 0, 38, -84, 1, 0, "NUMBER(38,-84)" },
        { SQL_DECIMAL, "DECIMAL", 0, 0, 5, 2, 1, 0, "DECIMAL(5,2)" },
        { SQL_DECIMAL, "DECIMAL", 0, 0, 5, 2, 0, 0, "DECIMAL" },
        { SQL_FLOAT, "NUMBER", 0, 0, 38, 0, 0, 0, "NUMBER" },
        { SQL_FLOAT, "FLOAT", 0, 0, 53, 0, 0, 0, "FLOAT(53)" },
        { SQL_TYPE_TIME, "TIME", 0, 0, 3, 0, 0, 0, "TIME(3) WITHOUT TIME ZONE" },
        { SQL_TYPE_TIMESTAMP, "DATE", 0, 0, 0, 0, 0, 0, "DATE" },
        { SQL_TYPE_TIMESTAMP, "TIMESTAMP", 0, 0, 6, 0, 0, 0, "TIMESTAMP(6) WITHOUT TIME ZONE" },
        { 94, "TIME WITH TIME ZONE", 0, 0, 2, 0, 0, 0, "TIME(2) WITH TIME ZONE" },
        { 95, "TIMESTAMP WITH TIME ZONE", 0, 0, 6, 0, 0, 0, "TIMESTAMP(6) WITH TIME ZONE" },
        { SQL_INTERVAL_YEAR, "INTERVAL YEAR", 0, 0, 0, 0, 0, 4, "INTERVAL YEAR(4)" },
        { SQL_INTERVAL_SECOND, "INTERVAL SECOND", 0, 0, 6, 0, 0, 2, "INTERVAL SECOND(2,6)" },
        { SQL_INTERVAL_YEAR_TO_MONTH, "INTERVAL YEAR TO MONTH", 0, 0, 0, 0, 0, 2, "INTERVAL YEAR(2) TO MONTH" },
        { SQL_INTERVAL_DAY_TO_SECOND, "INTERVAL DAY TO SECOND", 0, 0, 6, 0, 0, 2, "INTERVAL DAY(2) TO SECOND(6)" },
        { SQL_INTERVAL_HOUR_TO_SECOND, "INTERVAL HOUR TO SECOND", 0, 0, 2, 0, 0, 3, "INTERVAL HOUR(3) TO SECOND(2)" },
        { SQL_INTERVAL_MINUTE_TO_SECOND, "INTERVAL MINUTE TO SECOND", 0, 0, 0, 0, 0, 2,
          "INTERVAL MINUTE(2) TO SECOND(0)" },
        { 16, "BOOLEAN", 0, 0, 0, 0, 0, 0, "BOOLEAN" },
        { SQL_BIGINT, "NATIVE_BIGINT", 0, 0, 19, 0, 0, 0, "NATIVE_BIGINT" },
        { SQL_TYPE_DATE, "DATE", 0, 0, 0, 0, 0, 0, "DATE" },
        { SQL_LONGVARCHAR, "LONG VARCHAR", 0, 0, 0, 0, 0, 0, "LONG VARCHAR" },
    };

    for( const auto & sCase : sCases )
    {
        ztqDescTypeInfo sInfo;
        char            sText[ZTQ_DESC_TYPE_TEXT_SIZE];

        // Cleared first, so that a member not set from the row below is zero and not left over
        // from the stack.
        stlMemset( &sInfo, 0x00, sizeof( sInfo ) );
        sInfo.mConciseType = sCase.mConciseType;
        stlStrncpy( sInfo.mTypeName, sCase.mTypeName, sizeof( sInfo.mTypeName ) );
        sInfo.mLengthUnit = sCase.mUnit;
        sInfo.mLength = sCase.mLength;
        sInfo.mPrecision = sCase.mPrecision;
        sInfo.mScale = sCase.mScale;
        sInfo.mFixedPrecScale = sCase.mFixed;
        sInfo.mIntervalPrecision = sCase.mInterval;
        ztqMakeDescTypeText( &sInfo, sText, sizeof( sText ) );
        EXPECT_STREQ( sText, sCase.mExpected );
    }
}

}  // namespace
