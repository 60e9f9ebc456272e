/*
 * ztqDictionaryTest.cpp: a dictionary query against the stub driver: rows
 * reach the callback, parameters are bound, and the statement is freed
 * whether the query, the callback or nothing fails.
 */
#include <dlfcn.h>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqDictionary.h>
#include <ztqOdbcBridge.h>

namespace
{

// Runs ztqRunDictQuery against a stub driver library whose answers the tests choose beforehand
// through functions looked up by name. Fetched values land in a RowSink bound as the result
// column, and KeepRow copies each one into a list or fails at a chosen row. The tests then compare
// the status, the rows and the printed text, and ask the stub how many statements are still open.
// The stub has to be set up before the query runs, and its library stays open until TearDown.
typedef void (*StubSetRecordFunc)( int, const SQLWCHAR *, int, const SQLWCHAR * );
typedef void (*StubSetCountFunc)( int );
typedef int (*StubOpenStatementsFunc)();
typedef const char * (*StubLastParameterFunc)();

/* What the callback saw, and the row after which it fails (0: never). */
struct RowSink
{
    // The column descriptor points at these two members, so each fetch overwrites them and the
    // callback must copy the value out before the next row.
    SQLINTEGER       mValue = 0;
    SQLLEN           mIndicator = 0;
    std::vector<int> mRows;
    int              mFailAt = 0;
};

stlStatus KeepRow( void * aContext, stlErrorStack * aErrorStack )
{
    RowSink * sSink = (RowSink *)aContext;

    sSink->mRows.push_back( (int)sSink->mValue );
    // The row is stored before this test, so the failing row is in the list too: with mFailAt 2
    // the list ends as 1, 2. The size is at least 1 here, so 0 never matches.
    if( (int)sSink->mRows.size() == sSink->mFailAt )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_NOT_SUPPORTED_FEATURE, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

class DictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 65536, 8192, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( ztqOpenDriver( ZTQ_TEST_TAVORO_DRIVER, &mLibrary, &mErrorStack ), STL_SUCCESS );
        gZtqExitProgram     = STL_FALSE;
        gZtqPrintErrorLevel = ZTQ_PRINT_ERROR_MESSAGE;
        gZtqSilent          = STL_FALSE;
        mOldDbc             = gZtqDbcHandle;
        // The address of a plain int serves as a non-null connection handle; no connection is
        // made. The previous handle is kept and put back in TearDown.
        gZtqDbcHandle       = (SQLHDBC)&mDbc;
    }

    void TearDown() override
    {
        gZtqDbcHandle = mOldDbc;
        EXPECT_EQ( ztqCloseDriver( mLibrary, &mErrorStack ), STL_SUCCESS );
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
        STL_IGNORE( dtlTerminate() );
    }

    template <typename T> T Stub( const char * aName )
    {
        // Looks in the same library handle that ztqOpenDriver filled, so the settings reach the
        // very stub the query calls.
        return (T)dlsym( mLibrary, aName );
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    stlDsoHandle  mLibrary = NULL;
    SQLHDBC       mOldDbc = NULL;
    int           mDbc = 0;
};

// Quiet mode turns a failed execution into success with no rows and nothing printed; otherwise the
// failure is returned and ERR-42000 appears on standard output. A callback failure is returned but
// does not print that code.
TEST_F( DictionaryTest, RowsReachTheCallbackAndTheStatementIsFreedOnEveryPath )
{
    const struct
    {
        const char *     mName;
        int              mRowCount;
        bool             mExecutionFails;
        bool             mQuiet;
        int              mFailAt;
        stlStatus        mStatus;
        std::vector<int> mRows;
        bool             mPrints;
    } sCases[] = {
        { "three rows", 3, false, false, 0, STL_SUCCESS, { 1, 2, 3 }, false },
        { "no row", 0, false, false, 0, STL_SUCCESS, {}, false },
        { "callback fails at the second row", 3, false, false, 2, STL_FAILURE, { 1, 2 }, false },
        { "execution fails", 3, true, false, 0, STL_FAILURE, {}, true },
        { "quiet execution fails", 3, true, true, 0, STL_SUCCESS, {}, false },
        { "quiet rows", 2, false, true, 0, STL_SUCCESS, { 1, 2 }, false },
    };

    for( const auto & sCase : sCases )
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        Stub<StubSetRecordFunc>( "ztqStubSetRecord" )( 0, (const SQLWCHAR *)u"42000", 7, (const SQLWCHAR *)u"bad" );
        // The error record above is set for every case; this count decides whether the execution
        // reports it, 1 making it fail and 0 letting it succeed.
        Stub<StubSetCountFunc>( "ztqStubSetRecordCount" )( sCase.mExecutionFails ? 1 : 0 );
        Stub<StubSetCountFunc>( "ztqStubSetRowCount" )( sCase.mRowCount );

        // A new sink for each case keeps rows of an earlier query out of the comparison. It is
        // declared before the column that points into it and outlives the query.
        RowSink       sSink;
        ztqDictColumn sColumn = { SQL_C_SLONG, &sSink.mValue, 0, &sSink.mIndicator };
        sSink.mFailAt = sCase.mFailAt;

        testing::internal::CaptureStdout();
        stlStatus sStatus = ztqRunDictQuery( "SELECT N FROM T", NULL, 0, &sColumn, 1, KeepRow, &sSink,
                                             sCase.mQuiet ? STL_TRUE : STL_FALSE, &mRegion, &mErrorStack );
        std::string sOut = testing::internal::GetCapturedStdout();

        EXPECT_EQ( sStatus, sCase.mStatus ) << sCase.mName;
        EXPECT_EQ( sSink.mRows, sCase.mRows ) << sCase.mName;
        EXPECT_EQ( sOut.find( "ERR-42000" ) != std::string::npos, sCase.mPrints ) << sCase.mName << ": " << sOut;
        // Checked after each case, so a statement left open is reported under the case that leaked
        // it.
        EXPECT_EQ( Stub<StubOpenStatementsFunc>( "ztqStubOpenStatements" )(), 0 ) << sCase.mName;
    }
}

TEST_F( DictionaryTest, ParametersAreBoundBeforeTheExecution )
{
    Stub<StubSetCountFunc>( "ztqStubSetRecordCount" )( 0 );
    Stub<StubSetCountFunc>( "ztqStubSetRowCount" )( 1 );

    char          sName[] = "NLS_DATE_FORMAT";
    // SQL_NTS tells the driver to find the length from the terminating null. The sizes given below
    // are those of the whole array, 16 bytes for 15 characters.
    SQLLEN        sLength = SQL_NTS;
    // ODBC reads a bound parameter through its address at execution, so the name and length must
    // stay alive until the query returns.
    ztqDictParam  sParam  = { SQL_C_CHAR, SQL_VARCHAR, sizeof( sName ), sName, sizeof( sName ), &sLength };
    RowSink       sSink;
    ztqDictColumn sColumn = { SQL_C_SLONG, &sSink.mValue, 0, &sSink.mIndicator };

    ASSERT_EQ( ztqRunDictQuery( "SELECT N FROM T WHERE NAME = ?", &sParam, 1, &sColumn, 1, KeepRow, &sSink,
                                STL_FALSE, &mRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_STREQ( Stub<StubLastParameterFunc>( "ztqStubLastParameter" )(), "NLS_DATE_FORMAT" );
    EXPECT_EQ( sSink.mRows, std::vector<int>( { 1 } ) );
    EXPECT_EQ( Stub<StubOpenStatementsFunc>( "ztqStubOpenStatements" )(), 0 );
}

}  // namespace
