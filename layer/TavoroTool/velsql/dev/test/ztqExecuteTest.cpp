/*
 * ztqExecuteTest.cpp: answer messages, elapsed times, parameter sizes,
 * indicator values, column buffer sizes, and the pipeline run in process
 * through Debian's SQLite ODBC driver (pages, RESULT OFF, a missing
 * statement, host variables, values longer than COLSIZE, rowsets against
 * the row-at-a-time road of a driver that refuses them).
 */
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <vector>
#include <unistd.h>
#include <velStdoutCapture.h>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqExecute.h>
#include <ztqHostVariable.h>
#include <ztqOdbcBridge.h>
#include <ztqSession.h>
#include <ztqSqlParser.h>

namespace
{

// SetUpTestSuite probes this path with access(). If it cannot be read, sReady stays false and the
// tests of the SQLite pipeline are skipped instead of failing.
const char * const SQLITE_DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Returns what aBody writes to stdout. gtest allows one stdout capture at a time, so aBody must
// not call Capture or start a capture of its own.
std::string Capture( const std::function<void()> & aBody )
{
    testing::internal::CaptureStdout();
    aBody();
    return testing::internal::GetCapturedStdout();
}

// Covers the printing and sizing functions that can be called without a database connection. The
// timing and verbose switches are process-wide globals, so the fixture saves them and puts them
// back around each test.
class ExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        /* as at start-up: the elapsed time has its variable */
        ASSERT_EQ( ztqAllocSysHostVariable( &mErrorStack ), STL_SUCCESS );
        gZtqPrintTryCount = 1;
        mTiming = gZtqTiming;
        mVerbose = gZtqVerbose;
    }

    void TearDown() override
    {
        gZtqTiming = mTiming;
        gZtqVerbose = mVerbose;
    }

    stlErrorStack mErrorStack;
    stlBool       mTiming;
    stlBool       mVerbose;
};

// The statement type picks the verb and the object type the noun: type 8 gives "Table dropped."
// with object 10 but "Savepoint dropped." with object 15. The row count shows only in the row
// messages, where 0 reads "no rows" and 1 takes the singular. Types 14 and 2 pin down texts that
// come out without a leading noun.
TEST_F( ExecuteTest, AnswerMessageByStatementObjectAndCount )
{
    struct Case
    {
        stlInt32     mStmtType;
        stlInt32     mObjectType;
        stlInt64     mRowCount;
        const char * mText;
    };
    const Case sCases[] =
    {
        { 0,  10, 45, "45 rows selected.\n" },
        { 0,  10, 0,  "no rows selected.\n" },
        { 1,  10, 1,  "1 row selected.\n" },
        { 4,  10, 3,  "3 rows created.\n" },
        { 5,  10, 1,  "1 row updated.\n" },
        { 6,  10, 0,  "no rows deleted.\n" },
        { 21, 19, 2,  "2 rows fetched.\n" },
        { 12, 19, 0,  "Commit complete.\n" },
        { 13, 19, 0,  "Rollback complete.\n" },
        { 8,  10, 0,  "Table dropped.\n" },
        { 7,  7,  0,  "Procedure created.\n" },
        { 27, 19, 0,  "Anonymous PL block executed.\n" },
        { 9,  4,  0,  "Session altered.\n" },
        { 8,  15, 0,  "Savepoint dropped.\n" },
        { 7,  1,  0,  "Cluster Group created.\n" },
        { 17, 14, 0,  "Constraints set.\n" },
        { 14, 19, 0,  "released.\n" },
        { 23, 13, 0,  "Role copied.\n" },
        { 2,  19, 0,  ".\n" },
        { 26, 7,  0,  "Procedure Call complete.\n" },
    };

    for( const Case & sCase : sCases )
    {
        // Both type numbers are added to the failure text because the table has no case names to
        // tell the rows apart.
        EXPECT_EQ( Capture( [&] { ztqPrintAnswerMessage( sCase.mStmtType, sCase.mObjectType, sCase.mRowCount,
                                                         &mErrorStack ); } ),
                   sCase.mText ) << sCase.mStmtType << "/" << sCase.mObjectType;
    }
    EXPECT_EQ( Capture( [] { ztqPrintPreparedAnswerMessage(); } ), "SQL prepared.\n" );
    EXPECT_EQ( Capture( [] { ztqPrintTranAnswerMessage( STL_FALSE ); } ), "Rollback complete.\n" );
}

TEST_F( ExecuteTest, ElapsedTimeOnlyWithTimingAndPhasesWithVerbose )
{
    // Must come before the assignments. The prepare, bind and fetch times are not set here and are
    // expected to print as 0.00000, whatever earlier tests left in them.
    ztqClearElapsedTime();
    gZtqBeginTime = 1000000;
    gZtqEndTime = 1002500;
    gZtqExecuteBeginTime = 1000100;
    gZtqExecuteEndTime = 1000600;

    gZtqTiming = STL_FALSE;
    EXPECT_EQ( Capture( [&] { ztqPrintElapsedTime( &mErrorStack ); } ), "" );

    gZtqTiming = STL_TRUE;
    gZtqVerbose = STL_FALSE;
    EXPECT_EQ( Capture( [&] { ztqPrintElapsedTime( &mErrorStack ); } ), "\nElapsed time: 2.50000 ms \n" );

    gZtqVerbose = STL_TRUE;
    EXPECT_EQ( Capture( [&] { ztqPrintElapsedTime( &mErrorStack ); } ),
               "\nElapsed time: 2.50000 ms \n"
               "[PREPARE : 0.00000 ms]\n"
               "[EXECUTE : 0.50000 ms]\n"
               "[BIND    : 0.00000 ms]\n"
               "[FETCH   : 0.00000 ms]\n" );
}

// Column size and decimal digits come from type, precision and scale together. A day-to-second
// interval with precision INT_MIN and scale 0 gives size 16 and 0 digits, while precision 4 and
// scale 3 give 18 and 3. The SQL_GUID row shows a type whose precision and scale are both ignored:
// 5 and 5 still yield 0 and 0.
TEST_F( ExecuteTest, ParameterColumnSizeAndDigitsByType )
{
    struct Case
    {
        stlInt32 mType;
        stlInt32 mPrecision;
        stlInt32 mScale;
        SQLULEN  mSize;
        stlInt32 mDigits;
    };
    const Case sCases[] =
    {
        { SQL_VARCHAR,                    10,      0,  10,          0 },
        { SQL_NUMERIC,                    38,      2,  38,          2 },
        { SQL_BOOLEAN,                    1,       0,  1,           0 },
        { SQL_ROWID,                      23,      0,  23,          0 },
        { SQL_LONGVARCHAR,                0,       0,  4294967292UL, 0 },
        { SQL_TYPE_DATE,                  0,       0,  560,         0 },
        { SQL_TYPE_TIMESTAMP,             6,       0,  560,         6 },
        { SQL_INTERVAL_YEAR_TO_MONTH,     INT_MIN, 0,  10,          0 },
        { SQL_INTERVAL_MONTH,             3,       0,  7,           0 },
        { SQL_INTERVAL_DAY_TO_MINUTE,     INT_MIN, 0,  16,          0 },
        { SQL_INTERVAL_HOUR,              2,       0,  12,          0 },
        { SQL_INTERVAL_DAY_TO_SECOND,     INT_MIN, 0,  16,          0 },
        { SQL_INTERVAL_DAY_TO_SECOND,     4,       3,  18,          3 },
        { SQL_INTERVAL_SECOND,            2,       -1, 19,          -1 },
        { SQL_GUID,                       5,       5,  0,           0 },
    };

    for( const Case & sCase : sCases )
    {
        // No case expects 99, so an output that the function leaves unwritten fails the
        // comparison. Both outputs have to be assigned for every type in the table, even when the
        // result is 0.
        SQLULEN     sSize = 99;
        SQLSMALLINT sDigits = 99;

        ztqGetParameterColSizeAndDecimalDigit( sCase.mType, sCase.mPrecision, sCase.mScale, &sSize, &sDigits );
        EXPECT_EQ( sSize, sCase.mSize ) << sCase.mType;
        EXPECT_EQ( sDigits, sCase.mDigits ) << sCase.mType;
    }
}

// A NULL indicator and "-1" both give -1. Otherwise the text must be a number from 0 to 16001:
// 16001 is accepted and 16002 refused. The twenty-digit case does not fit a 64-bit integer and
// must be refused rather than wrapped into range.
TEST_F( ExecuteTest, IndicatorValueIsMinusOneOrALengthWithinTheBuffer )
{
    struct Case
    {
        const char * mText;       /* NULL: the indicator variable is NULL */
        bool         mOk;
        stlInt64     mLength;
    };
    const Case sCases[] =
    {
        { NULL,     true,  -1 },
        { "-1",     true,  -1 },
        { "0",      true,  0 },
        { "16001",  true,  16001 },
        { "16002",  false, 0 },
        { "-2",     false, 0 },
        { "99999999999999999999", false, 0 },
        { "abc",    false, 0 },
    };

    for( const Case & sCase : sCases )
    {
        ztqHostVariable sIndicator;
        // A start value that no case expects, so an accepted indicator has to overwrite it to
        // pass.
        stlInt64        sLength = 12345;

        memset( &sIndicator, 0, sizeof( sIndicator ) );
        strcpy( sIndicator.mName, "IND" );
        // A host variable carries the length of its own value here, or -1 when it is NULL. The
        // text "16001" therefore has mIndicator 5, which is not the length being parsed out of it.
        sIndicator.mIndicator = ( sCase.mText == NULL ) ? -1 : (stlInt64)strlen( sCase.mText );
        if( sCase.mText != NULL )
        {
            strcpy( sIndicator.mValue, sCase.mText );
        }
        // Cleared for each case so that the depth of 1 expected below counts only the error of
        // this case.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( ztqGetIndicatorLength( &sIndicator, &sLength, &mErrorStack ) == STL_SUCCESS, sCase.mOk )
            << ( sCase.mText == NULL ? "NULL" : sCase.mText );
        if( sCase.mOk )
        {
            EXPECT_EQ( sLength, sCase.mLength );
        }
        else
        {
            // A refusal must leave exactly one error on the stack, not merely return a failure.
            EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
        }
    }
}

/*
 * Fetch-buffer sizes: COLSIZE stands in only for a size the driver does not
 * know, still with room for "null"; a size in characters takes room for the
 * longest UTF-8 character; datetimes and intervals keep their structs' sizes.
 */
TEST_F( ExecuteTest, ColumnBufferSizeByTypeSizeAndColsize )
{
    // mDisplaySize, mUnit and mTypeName are what the driver would report for the column, and
    // mColSize is the COLSIZE in force. mBufferSize is the expected return value and mKind the
    // expected mDateTimeKind of the column.
    struct Case
    {
        stlInt16     mType;
        stlInt64     mDisplaySize;
        stlInt16     mUnit;
        const char * mTypeName;
        stlInt32     mColSize;
        stlInt64     mBufferSize;
        stlInt32     mKind;
    };
    // A known size gets one byte for the terminator: 10 octets give 11, and 10 characters give 10
    // * 4 + 1 = 41. The floor is 5, "null" plus its terminator, as for CHAR 1 or COLSIZE 2. Zero,
    // negative sizes and sizes above ZTQ_MAX_COL_SIZE count as unknown and give COLSIZE + 1,
    // without the factor of four even in characters: 30 gives 31. For SQL_TYPE_TIMESTAMP the type
    // name settles the kind, 17 for "DATE" and 19 for "TIMESTAMP".
    const Case sCases[] =
    {
        { SQL_VARCHAR,        10,           SQL_CLU_OCTETS,     "VARCHAR",   8192, 11,           25 },
        { SQL_VARCHAR,        10,           SQL_CLU_CHARACTERS, "VARCHAR",   8192, 10 * 4 + 1,   25 },
        { SQL_CHAR,           1,            SQL_CLU_OCTETS,     "CHAR",      8192, 5,            25 },
        { SQL_VARCHAR,        2147483647,   SQL_CLU_OCTETS,     "TEXT",      8192, 8192 + 1,     25 },
        { SQL_LONGVARCHAR,    SQL_NO_TOTAL, SQL_CLU_OCTETS,     "CLOB",      8192, 8192 + 1,     25 },
        { SQL_INTEGER,        -7,           SQL_CLU_OCTETS,     "INTEGER",   8192, 8192 + 1,     25 },
        { SQL_TYPE_TIMESTAMP, 19,           SQL_CLU_OCTETS,     "DATE",      8192, 17,           17 },
        { SQL_TYPE_TIMESTAMP, 26,           SQL_CLU_OCTETS,     "TIMESTAMP", 8192, 17,           19 },
        { SQL_TIMESTAMP_TZ,   32,           SQL_CLU_OCTETS,     "TIMESTAMP WITH TIME ZONE", 8192, 21, 25 },
        { SQL_INTERVAL_DAY,   9,            SQL_CLU_OCTETS,     "INTERVAL",  8192, 29,           25 },
        /* a known size is the column's, however small COLSIZE is */
        { SQL_VARCHAR,        12,           SQL_CLU_OCTETS,     "VARCHAR",   3,    13,           25 },
        { SQL_VARCHAR,        12,           SQL_CLU_CHARACTERS, "VARCHAR",   3,    12 * 4 + 1,   25 },
        { SQL_WVARCHAR,       3,            SQL_CLU_CHARACTERS, "NVARCHAR",  8192, 3 * 4 + 1,    25 },
        { SQL_LONGVARCHAR,    8190,         SQL_CLU_CHARACTERS, "TEXT",      10,   8190 * 4 + 1, 25 },
        { SQL_INTEGER,        11,           SQL_CLU_OCTETS,     "INTEGER",   3,    12,           25 },
        { SQL_VARCHAR,        ZTQ_MAX_COL_SIZE, SQL_CLU_OCTETS, "VARCHAR",   3,    ZTQ_MAX_COL_SIZE + 1, 25 },
        /* no known size */
        { SQL_VARCHAR,        ZTQ_MAX_COL_SIZE + 1, SQL_CLU_CHARACTERS, "VARCHAR", 30, 31,       25 },
        { SQL_LONGVARCHAR,    SQL_NO_TOTAL, SQL_CLU_CHARACTERS, "CLOB",      30,   31,           25 },
        { SQL_VARBINARY,      0,            SQL_CLU_OCTETS,     "VARBINARY", 30,   31,           25 },
        { SQL_LONGVARBINARY,  SQL_NO_TOTAL, SQL_CLU_OCTETS,     "BLOB",      2,    5,            25 },
        { SQL_VARCHAR,        -1,           SQL_CLU_OCTETS,     "VARCHAR",   1,    5,            25 },
        { SQL_TYPE_TIMESTAMP, SQL_NO_TOTAL, SQL_CLU_OCTETS,     "TIMESTAMP", 2,    17,           19 },
        { SQL_TIMESTAMP_TZ,   0,            SQL_CLU_OCTETS,     "TIMESTAMP WITH TIME ZONE", 2, 21, 25 },
        { SQL_INTERVAL_DAY_TO_SECOND, SQL_NO_TOTAL, SQL_CLU_OCTETS, "INTERVAL", 2, 29,           25 },
    };
    // Both globals are put back after the loop. The loop uses EXPECT, which does not leave the
    // function on failure, so the restoring lines are reached after a failed case too.
    const stlInt32    sColSize = gZtqColSize;
    dtlCharacterSetID sCharSet = gZtqCharacterSet;

    // The expected sizes in characters assume four bytes per character, so the character set is
    // fixed instead of being taken from the environment.
    gZtqCharacterSet = DTL_UTF8;
    for( const Case & sCase : sCases )
    {
        ztqTargetColumn sColumn;

        // Only the SQL type is filled in as input. The function also writes mDateTimeKind, and the
        // zero left here matches no expected kind, so a kind that is not set is noticed.
        memset( &sColumn, 0, sizeof( sColumn ) );
        sColumn.mSqlType = sCase.mType;
        gZtqColSize = sCase.mColSize;
        EXPECT_EQ( ztqGetColumnBufferSize( &sColumn, sCase.mDisplaySize, sCase.mUnit, sCase.mTypeName ),
                   sCase.mBufferSize ) << sCase.mTypeName << " " << sCase.mDisplaySize << " COLSIZE " << sCase.mColSize;
        EXPECT_EQ( sColumn.mDateTimeKind, sCase.mKind ) << sCase.mTypeName;
    }
    gZtqColSize = sColSize;
    gZtqCharacterSet = sCharSet;
}

/* ---------------------------------------------- the pipeline through SQLite */

class SqlitePipelineTest : public ::testing::Test
{
protected:
    // Opens one driver and one database for the whole suite. RowsetTest inherits this function,
    // and gtest runs it again for that suite, so it has to work a second time in the same process
    // after TearDownTestSuite. A failed ASSERT returns before sReady is set, which makes the tests
    // skip and the suite's teardown do nothing.
    static void SetUpTestSuite()
    {
        stlErrorStack sErrorStack;

        if( access( SQLITE_DRIVER, R_OK ) != 0 )
        {
            return;
        }
        STL_INIT_ERROR_STACK( &sErrorStack );
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        ASSERT_EQ( stlCreateRegionAllocator( &sRegion, 1024 * 1024, 8192, &sErrorStack ), STL_SUCCESS );

        // The process id keeps test processes that run at the same time off each other's database.
        // A file left by an earlier process with the same id is removed next, so the tables
        // created by the tests cannot already exist.
        sDbPath = ::testing::TempDir() + "ztqExecuteTest." + std::to_string( getpid() ) + ".db";
        unlink( sDbPath.c_str() );
        stlStrncpy( gZtqDriver, SQLITE_DRIVER, sizeof( gZtqDriver ) );
        stlSnprintf( gZtqConnString, sizeof( gZtqConnString ), "Database=%s", sDbPath.c_str() );
        ASSERT_EQ( ztqOpenDriver( gZtqDriver, &sLibrary, &sErrorStack ), STL_SUCCESS );
        gZtqPrintTryCount = 1;
        testing::internal::CaptureStdout();
        // The status is kept and the capture ended before the assertion. An ASSERT placed between
        // the two would return with stdout still captured. The captured text is shown only if
        // opening fails.
        stlStatus sStatus = ztqOpenDatabase( gZtqDsn, "u", "p", "", STL_FALSE, STL_FALSE, &sRegion, &sErrorStack );
        std::string sOut = testing::internal::GetCapturedStdout();
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sOut;
        // Set last, so that true means that the region, the driver library and the connection are
        // all in place.
        sReady = true;
    }

    static void TearDownTestSuite()
    {
        stlErrorStack sErrorStack;

        if( !sReady )
        {
            return;
        }
        STL_INIT_ERROR_STACK( &sErrorStack );
        testing::internal::CaptureStdout();
        // In manual-commit mode ODBC does not allow a disconnect while a transaction is open, so
        // the transaction is ended first. The driver library is closed after the connection that
        // uses it, and the file is removed once nothing holds it open.
        STL_IGNORE( ztqSQLEndTran( SQL_HANDLE_DBC, gZtqDbcHandle, SQL_COMMIT, STL_TRUE, &sErrorStack ) );
        STL_IGNORE( ztqCloseDatabase( &sErrorStack ) );
        STL_IGNORE( ztqCloseDriver( sLibrary, &sErrorStack ) );
        testing::internal::GetCapturedStdout();
        // The driver path and connection string are process-wide, so they are emptied to keep
        // later suites from picking up a database that no longer exists.
        gZtqDriver[0] = '\0';
        gZtqConnString[0] = '\0';
        STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
        unlink( sDbPath.c_str() );
        // The static members are shared with RowsetTest, whose suite must not take this closed
        // connection for an open one.
        sReady = false;
    }

    void SetUp() override
    {
        if( !sReady )
        {
            GTEST_SKIP() << SQLITE_DRIVER << " is not installed";
        }
        STL_INIT_ERROR_STACK( &mErrorStack );
        mPageSize = gZtqPageSize;
        mColSize = gZtqColSize;
        mResult = gZtqPrintResult;
        mAutotrace = gZtqAutotrace;
        // The statements of a test allocate from the shared region. TearDown rolls it back to this
        // mark, so nothing a test allocated there, such as a statement tree, may be used after the
        // test ends.
        STL_IGNORE( stlMarkRegionMem( &sRegion, &mMark ) );
    }

    void TearDown() override
    {
        gZtqPageSize = mPageSize;
        gZtqColSize = mColSize;
        gZtqPrintResult = mResult;
        gZtqAutotrace = mAutotrace;
        STL_IGNORE( stlRestoreRegionMem( &sRegion, &mMark, STL_FALSE ) );
    }

    /* Classifies and runs one statement; its output is handed back. */
    std::string Run( const std::string & aSql, stlStatus * aStatus = NULL )
    {
        // The parser and the executor take a writable buffer, which data() gives only on a
        // non-const string. Both calls get this same copy, and aSql stays intact for the failure
        // message.
        std::string  sText = aSql;
        ztqSqlTree * sTree = NULL;
        stlStatus    sStatus;

        gZtqPrintTryCount = 1;
        testing::internal::CaptureStdout();
        sStatus = ztqSqlParseIt( sText.data(), &sRegion, &sTree, &mErrorStack );
        // A statement that does not parse is not executed, and the parser's status becomes the
        // result.
        if( sStatus == STL_SUCCESS )
        {
            sStatus = ztqDirectExecuteSql( sText.data(), &sRegion, sTree, STL_TRUE, &mErrorStack );
        }
        std::string sOut = testing::internal::GetCapturedStdout();
        // A caller that passes aStatus judges the outcome itself and can then read the error from
        // mErrorStack. Without it, any failure of the statement fails the test and shows the
        // statement with its output.
        if( aStatus != NULL )
        {
            *aStatus = sStatus;
        }
        else
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << aSql << "\n" << sOut;
        }
        return sOut;
    }

    /* A table aName (n integer) of the numbers 1 to 64. */
    void CreateNumbers( const std::string & aName )
    {
        Run( "create table " + aName + " (n integer)" );
        Run( "insert into " + aName + " values (1)" );
        // Each round adds the current row count to every number and so doubles the table: 1 to 4
        // gains 5 to 8. Six rounds turn one row into 2^6 = 64.
        for( int i = 0; i < 6; i++ )
        {
            Run( "insert into " + aName + " select n + (select count(*) from " + aName + ") from " + aName );
        }
    }

    // Static because gtest creates a new fixture object for each test, while the region, library
    // and connection last for the whole suite.
    static stlRegionMem   sRegion;
    static stlDsoHandle   sLibrary;
    static std::string    sDbPath;
    static bool           sReady;

    stlErrorStack mErrorStack;
    stlRegionMark mMark;
    stlInt32      mPageSize;
    stlInt32      mColSize;
    stlBool       mResult;
    stlInt16      mAutotrace;
};

stlRegionMem SqlitePipelineTest::sRegion;
stlDsoHandle SqlitePipelineTest::sLibrary = NULL;
std::string  SqlitePipelineTest::sDbPath;
bool         SqlitePipelineTest::sReady = false;

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
static size_t CountOf( const std::string & aText, const std::string & aPart )
{
    size_t sCount = 0;

    for( size_t sPos = aText.find( aPart ); sPos != std::string::npos; sPos = aText.find( aPart, sPos + 1 ) )
    {
        sCount++;
    }
    return sCount;
}

TEST_F( SqlitePipelineTest, RowsArePrintedPageByPageEachWithItsHeader )
{
    CreateNumbers( "pages" );
    // Leaves 45 of the 64 rows, which makes the last page a short one.
    Run( "delete from pages where n > 45" );

    gZtqPageSize = 20;
    std::string sOut = Run( "select n from pages order by n" );
    // 45 rows at 20 a page make pages of 20, 20 and 5 rows, so the header appears three times.
    EXPECT_EQ( CountOf( sOut, " n\n--\n" ), 3u ) << sOut;
    EXPECT_NE( sOut.find( "\n45\n\n45 rows selected.\n" ), std::string::npos ) << sOut;
    /* each page is laid out for its own values: the first page has one-digit numbers too */
    EXPECT_EQ( sOut.rfind( " n\n--\n 1\n", 0 ), 0u ) << sOut;

    // An empty result prints only the answer, without a header.
    EXPECT_EQ( Run( "select n from pages where n > 100" ), "no rows selected.\n" );

    // With printing off the header and rows disappear, but the answer must still report the full
    // count.
    gZtqPrintResult = STL_FALSE;
    EXPECT_EQ( Run( "select n from pages" ), "45 rows selected.\n" );
    gZtqPrintResult = STL_TRUE;

    EXPECT_EQ( Run( "update pages set n = n where n = 3" ), "1 row updated.\n" );
    EXPECT_EQ( Run( "drop table pages" ), "Table dropped.\n" );
}

TEST_F( SqlitePipelineTest, PagesOfAResultLeaveInOneWriteWhenTheyFitTheBuffer )
{
    CreateNumbers( "pagewrites" );
    gZtqPageSize = 10;
    // The reference output, taken through the ordinary capture of Run, against which the joined
    // writes are compared.
    std::string sWhole = Run( "select n from pagewrites where n <= 45 order by n" );

    gZtqPrintTryCount = 1;
    std::string            sSql = "select n from pagewrites where n <= 45 order by n";
    ztqSqlTree           * sTree = NULL;
    // Run cannot be used for this execution because its gtest capture returns one joined text.
    // This capture keeps the output apart by write, so the parse and execute steps of Run are
    // repeated by hand.
    veltest::StdoutCapture sCapture;
    ASSERT_TRUE( sCapture.Ready() );
    ASSERT_EQ( ztqSqlParseIt( sSql.data(), &sRegion, &sTree, &mErrorStack ), STL_SUCCESS );
    ASSERT_EQ( ztqDirectExecuteSql( sSql.data(), &sRegion, sTree, STL_TRUE, &mErrorStack ), STL_SUCCESS );
    std::vector<std::string> sWrites = sCapture.Records();

    /* the same bytes, and all five pages with their closing lines in the first write */
    std::string sJoined;
    for( const std::string & sWrite : sWrites )
    {
        sJoined += sWrite;
    }
    EXPECT_EQ( sJoined, sWhole );
    // An ASSERT because the checks below index the first write.
    ASSERT_FALSE( sWrites.empty() );
    // 45 rows at 10 a page make five pages. Finding all five headers in the first write proves
    // that the pages were not sent out one by one.
    EXPECT_EQ( CountOf( sWrites[0], " n\n--\n" ), 5u ) << sWrites[0];
    EXPECT_NE( sWrites[0].find( "\n45\n\n" ), std::string::npos ) << sWrites[0];
    Run( "drop table pagewrites" );
}

TEST_F( SqlitePipelineTest, TraceOnlyPrintsNoRowsAndNoAnswer )
{
    gZtqAutotrace = ZTQ_AUTOTRACE_TRACEONLY;
    // The output must be completely empty: the row, its header and the "1 row selected." answer
    // are all suppressed.
    EXPECT_EQ( Run( "select 1 as one" ), "" );
}

/* COLSIZE is for sizes the driver does not know: a text column of known size prints whole. */
TEST_F( SqlitePipelineTest, ValueOfAKnownSizeIsNotCutAtColSize )
{
    // The value has 16 characters. If COLSIZE applied, it would end at "j"; instead the header and
    // its underline also widen to 16.
    gZtqColSize = 10;
    EXPECT_EQ( Run( "select 'abcdefghijklmnop' as v" ),
               "v               \n"
               "----------------\n"
               "abcdefghijklmnop\n"
               "\n"
               "1 row selected.\n" );
}

TEST_F( SqlitePipelineTest, TimeColumnsAreFetchedThroughStandardOdbc )
{
    Run( "create table times (t time, d date)" );
    Run( "insert into times values ('12:34:56', '2024-02-29')" );
    std::string sOut = Run( "select t, d from times" );
    // Only the presence of the values is checked, so the layout of the two columns can change
    // without breaking this test.
    EXPECT_NE( sOut.find( "12:34:56" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "2024-02-29" ), std::string::npos ) << sOut;
    Run( "drop table times" );
}

TEST_F( SqlitePipelineTest, UndeclaredHostVariableIsATool40002 )
{
    stlStatus sStatus;

    // Passing the status pointer tells Run that failure is acceptable here. The message names the
    // variable without its colon.
    Run( "select :nope as x", &sStatus );
    EXPECT_EQ( sStatus, STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40002 );
    EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), "Bind variable \"nope\" not declared" );
}

TEST_F( SqlitePipelineTest, MissingStatementIsNotPrepared )
{
    // The SQL text is valid, so the failure comes from the NULL statement tree alone. It must be
    // reported as error 40006.
    EXPECT_EQ( ztqExecuteSql( (stlChar *)"select 1", &sRegion, NULL, STL_TRUE, STL_TRUE, &mErrorStack ),
               STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40006 );
}

TEST_F( SqlitePipelineTest, DriverErrorFailsTheStatementWithoutAnAnswer )
{
    stlStatus   sStatus;
    // The status must be a failure, and no "rows selected" answer may follow, not even one for
    // zero rows.
    std::string sOut = Run( "select nonsense from nowhere", &sStatus );

    EXPECT_EQ( sStatus, STL_FAILURE );
    EXPECT_EQ( sOut.find( "selected" ), std::string::npos ) << sOut;
}

/* ------------------------------------- rowsets against the row-at-a-time road */

typedef SQLRETURN (SQL_API *SetStmtAttrFunc)( SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER );
// The driver map holds its entries as the generic ztqDriverFunc. The pointer must be cast back to
// the true signature before the call, which is what these two types are for.
typedef SQLRETURN (SQL_API *FetchFunc)( SQLHSTMT );

/* How the stand-in driver below answers a rowset size above one. */
enum class ArraySize { TAKEN, REFUSED, CHANGED };

ztqDriverFunc gRealSetStmtAttr = NULL;
ztqDriverFunc gRealFetch = NULL;
ArraySize     gArraySize = ArraySize::TAKEN;
int           gFetchCalls = 0;
int           gFailingFetch = 0;   /* the fetch call that fails as a whole, 0 for none */

// Interferes only with a row array size above one. Other attributes, and a size of one, go
// straight to the real driver, so the caller can still fall back to single rows after a refusal.
SQLRETURN SQL_API StandInSetStmtAttr( SQLHSTMT aStmt, SQLINTEGER aAttr, SQLPOINTER aValue, SQLINTEGER aLength )
{
    SetStmtAttrFunc sReal = (SetStmtAttrFunc)(void *)gRealSetStmtAttr;

    if( ( aAttr == SQL_ATTR_ROW_ARRAY_SIZE ) && ( (SQLULEN)aValue > 1 ) )
    {
        // The real driver is not called, so its array size stays as it was.
        if( gArraySize == ArraySize::REFUSED )
        {
            return SQL_ERROR;
        }
        // The caller gets a success code although the driver now holds 2 rows per fetch instead of
        // the number asked for. Code that looks only for SQL_ERROR would miss this.
        if( gArraySize == ArraySize::CHANGED )
        {
            /* 01S02: the driver keeps a size of its own choosing */
            STL_IGNORE( sReal( aStmt, aAttr, (SQLPOINTER)2, aLength ) );
            return SQL_SUCCESS_WITH_INFO;
        }
    }
    return sReal( aStmt, aAttr, aValue, aLength );
}

SQLRETURN SQL_API StandInFetch( SQLHSTMT aStmt )
{
    gFetchCalls++;
    // The count is raised first, so calls are numbered from 1 and a gFailingFetch of 0 matches
    // none. A failing call does not reach the real driver, and its cursor does not move.
    if( gFetchCalls == gFailingFetch )
    {
        return SQL_ERROR;
    }
    return ( (FetchFunc)(void *)gRealFetch )( aStmt );
}

/* The SQLite driver behind the stand-in functions for one test. */
class RowsetTest : public SqlitePipelineTest
{
protected:
    void SetUp() override
    {
        SqlitePipelineTest::SetUp();
        mSavedSetStmtAttr = gZtqDriverMap[ZTQ_FUNC_SET_STMT_ATTR].mFunc;
        mSavedFetch = gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc;
        gRealSetStmtAttr = mSavedSetStmtAttr;
        gRealFetch = mSavedFetch;
        gZtqDriverMap[ZTQ_FUNC_SET_STMT_ATTR].mFunc = (ztqDriverFunc)(void *)StandInSetStmtAttr;
        gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc = (ztqDriverFunc)(void *)StandInFetch;
        gArraySize = ArraySize::TAKEN;
        gFetchCalls = 0;
        gFailingFetch = 0;
        /* the numbers 1 to 4096 */
        Run( "create table nums (n integer)" );
        Run( "insert into nums values (1)" );
        // Twelve doublings of one row give 2^12 = 4096 rows, enough for the largest case of 2500.
        for( int i = 0; i < 12; i++ )
        {
            Run( "insert into nums select n + (select count(*) from nums) from nums" );
        }
    }

    void TearDown() override
    {
        // The suite's tests share one database, so the table has to go before the next SetUp
        // creates it again. The map is restored afterwards because it outlives the fixture.
        Run( "drop table nums" );
        gZtqDriverMap[ZTQ_FUNC_SET_STMT_ATTR].mFunc = mSavedSetStmtAttr;
        gZtqDriverMap[ZTQ_FUNC_FETCH].mFunc = mSavedFetch;
        SqlitePipelineTest::TearDown();
    }

    /* The output with the driver answering rowset sizes as aArraySize says, and its fetch calls. */
    std::string RunWith( ArraySize aArraySize, const std::string & aSql, int * aFetchCalls = NULL,
                         stlStatus * aStatus = NULL )
    {
        gArraySize = aArraySize;
        // Starting from zero makes both the reported count and gFailingFetch relative to this one
        // statement. The size answer goes back to TAKEN afterwards, so plain Run calls are not
        // affected.
        gFetchCalls = 0;
        std::string sOut = Run( aSql, aStatus );
        if( aFetchCalls != NULL )
        {
            *aFetchCalls = gFetchCalls;
        }
        gArraySize = ArraySize::TAKEN;
        return sOut;
    }

    ztqDriverFunc mSavedSetStmtAttr = NULL;
    ztqDriverFunc mSavedFetch = NULL;
};

/* The numbers 1 to aRows of table nums with a text of aWidth characters and, every third row, NULLs. */
static std::string Numbers( int aRows, int aWidth = 3 )
{
    // With a width of 3, row 7 yields 7, "007" and 3.5, while row 6 yields 6 and two NULLs. The
    // zero padding lets a case make the text as wide as it likes.
    return "select n, case when n % 3 = 0 then null else substr(printf('%0" + std::to_string( aWidth ) +
           "d', n), 1, " + std::to_string( aWidth ) + ") end as t, case when n % 3 = 0 then null else n * 0.5 end" +
           " as h from nums where n <= " + std::to_string( aRows ) + " order by n";
}

TEST_F( RowsetTest, RowsetsPrintWhatTheRowAtATimeRoadPrints )
{
    struct Case
    {
        const char * mName;
        stlInt32     mPageSize;
        int          mRows;
        int          mWidth;
        // Zero means that the exact number is not fixed and only bounds are checked.
        int          mFetchCalls;   /* with rowsets */
    };
    /* a wide text makes rowsets of fewer rows than a page: their boundaries fall inside pages */
    const Case sCases[] =
    {
        { "exactly one page",              5,     5,    3,    2 },
        { "one page and one row",          5,     6,    3,    3 },
        { "a page of one row",             1,     3,    3,    4 },
        { "no rows",                       5,     0,    3,    1 },
        { "pages not a multiple of rows",  4,     10,   3,    4 },
        { "rowsets inside pages",          10000, 2500, 2000, 0 },
    };

    // With rowsets, a page costs one fetch and the end of the result one more: 6 rows at 5 a page
    // take 5, 1 and the end, so 3 calls, and 10 rows at 4 a page take 4, 4, 2 and the end, so 4
    // calls.
    for( const Case & sCase : sCases )
    {
        int sCalls = 0;
        int sRowCalls = 0;

        gZtqPageSize = sCase.mPageSize;
        std::string sSql = Numbers( sCase.mRows, sCase.mWidth );
        std::string sRowsets = RunWith( ArraySize::TAKEN, sSql, &sCalls );
        std::string sRefused = RunWith( ArraySize::REFUSED, sSql, &sRowCalls );
        std::string sChanged = RunWith( ArraySize::CHANGED, sSql );

        // The output with REFUSED is the reference, since it is built from single rows. The other
        // two answers of the driver must give the same bytes.
        EXPECT_EQ( sRowsets, sRefused ) << sCase.mName;
        EXPECT_EQ( sChanged, sRefused ) << sCase.mName;
        // One call for each row and one that finds the end. This proves that the refusal really
        // led to single-row fetching.
        EXPECT_EQ( sRowCalls, sCase.mRows + 1 ) << sCase.mName;
        if( sCase.mFetchCalls > 0 )
        {
            EXPECT_EQ( sCalls, sCase.mFetchCalls ) << sCase.mName;
        }
        else
        {
            // More than 2 calls shows that the 2500 wide rows did not fit one rowset, and fewer
            // than 250 shows that rowsets were still used.
            EXPECT_GT( sCalls, 2 ) << sCase.mName;
            EXPECT_LT( sCalls, sCase.mRows / 10 ) << sCase.mName;
        }
        std::string sAnswer = ( sCase.mRows == 0 ) ? "no rows selected.\n" :
                              std::to_string( sCase.mRows ) + ( sCase.mRows == 1 ? " row" : " rows" ) + " selected.\n";
        // std::min keeps the start position from wrapping below zero when the output is shorter
        // than the expected answer, so that case fails the comparison instead of throwing.
        EXPECT_EQ( sRowsets.substr( sRowsets.size() - std::min( sRowsets.size(), sAnswer.size() ) ), sAnswer )
            << sCase.mName;
    }
}

TEST_F( RowsetTest, NullInEveryColumnAndValuesCutAtColSize )
{
    // The first statement has columns without any value to suggest a type. The second puts a NULL
    // row ahead of an integer, a text and a real, so NULL and value share each column's buffer.
    const char * const sSqls[] =
    {
        "select null as a, null as b, null as c",
        "select cast(null as integer) as i, cast(null as text) as t, cast(null as real) as r "
        "union all select 1, 'one', 1.5",
    };

    Run( "create table longs (t text)" );
    Run( "insert into longs values ('" + std::string( 300, 'x' ) + "')" );
    Run( "insert into longs values (null)" );
    Run( "insert into longs values ('" + std::string( 5, 'y' ) + "')" );
    // Two rows a page split the three rows of longs over two pages, so the long value, the NULL
    // and the short value do not all share one page.
    gZtqPageSize = 2;
    gZtqColSize = 40;
    for( const char * sSql : sSqls )
    {
        EXPECT_EQ( RunWith( ArraySize::TAKEN, sSql ), RunWith( ArraySize::REFUSED, sSql ) ) << sSql;
    }
    std::string sLong = RunWith( ArraySize::TAKEN, "select t from longs" );
    EXPECT_EQ( sLong, RunWith( ArraySize::REFUSED, "select t from longs" ) );
    // With COLSIZE at 40, the 300 characters must not come out whole. This checks the cut itself,
    // since the comparison above would also pass if both roads printed too much.
    EXPECT_EQ( sLong.find( std::string( 300, 'x' ) ), std::string::npos ) << sLong;
    Run( "drop table longs" );
}

/* A rowset that fails as a whole fails its page, as the failing row does on the row-at-a-time road. */
TEST_F( RowsetTest, RowsetFailingAsAWholeDropsOnlyItsOwnPage )
{
    gZtqPageSize = 5;
    const std::string sSql = Numbers( 12 );
    const std::string sWhole = RunWith( ArraySize::TAKEN, sSql );
    // A page ends with an empty line. The inner find locates the end of page one, the outer one
    // the end of page two, and the last + 2 keeps its closing line. The result is the text for
    // rows 1 to 10.
    const std::string sTwoPages = sWhole.substr( 0, sWhole.find( "\n\n", sWhole.find( "\n\n" ) + 2 ) + 2 );

    struct Case
    {
        ArraySize mArraySize;
        int       mFailingFetch;   /* the call that fetches row 11 or the rowset holding it */
    };
    // Twelve rows at 5 a page give rowsets 1-5, 6-10 and 11-12, so the third call holds row 11.
    // CHANGED also fails at call 11, because a changed size must lead back to single rows; with 2
    // rows per fetch, row 11 would come in call 6.
    const Case sCases[] = { { ArraySize::TAKEN, 3 }, { ArraySize::REFUSED, 11 }, { ArraySize::CHANGED, 11 } };

    for( const Case & sCase : sCases )
    {
        stlStatus sStatus = STL_SUCCESS;

        gFailingFetch = sCase.mFailingFetch;
        std::string sOut = RunWith( sCase.mArraySize, sSql, NULL, &sStatus );
        // Cleared at once, because the count restarts with each RunWith and a later statement
        // would otherwise fail at the same call.
        gFailingFetch = 0;
        EXPECT_EQ( sStatus, STL_FAILURE );
        // The first two pages must survive, while row 11, the third page's header and the answer
        // line must not appear.
        EXPECT_EQ( sOut, sTwoPages ) << (int)sCase.mArraySize;
    }
}

}  // namespace
