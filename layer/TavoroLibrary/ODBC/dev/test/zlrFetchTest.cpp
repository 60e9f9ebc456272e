/*
 * zlrFetchTest.cpp: result description, column binding and fetching
 * through the prefetch cache, against the test peer: thousands of rows
 * refilled block by block in autocommit and manual commit, row arrays
 * with their statuses, changes of the array size, truncation and NULLs,
 * the description of every server type, and the refused calls.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zlc.h>
#include <zlcd.h>
#include <zlr.h>
#include <zlcr.h>

using namespace zltest;

namespace
{

/* One column of every server type, without rows; and small scripted results. */
const char * gFetchRules = R"({"statements": [
    {"match": "SELECT ALL TYPES", "rows": [], "columns": [
        {"name": "C_BOOLEAN", "type": "BOOLEAN"},
        {"name": "C_SMALLINT", "type": "NATIVE_SMALLINT"},
        {"name": "C_INTEGER", "type": "NATIVE_INTEGER"},
        {"name": "C_BIGINT", "type": "NATIVE_BIGINT"},
        {"name": "C_REAL", "type": "NATIVE_REAL"},
        {"name": "C_DOUBLE", "type": "NATIVE_DOUBLE"},
        {"name": "C_FLOAT", "type": "FLOAT"},
        {"name": "C_NUMBER", "type": "NUMBER", "precision": 10, "scale": 2},
        {"name": "C_NUMBER_FLOAT", "type": "NUMBER", "precision": 38},
        {"name": "C_CHAR", "type": "CHAR", "precision": 5},
        {"name": "C_VARCHAR", "type": "VARCHAR", "precision": 20},
        {"name": "C_LONGVARCHAR", "type": "LONG VARCHAR"},
        {"name": "C_BINARY", "type": "BINARY", "precision": 4},
        {"name": "C_VARBINARY", "type": "VARBINARY", "precision": 10},
        {"name": "C_LONGVARBINARY", "type": "LONG VARBINARY"},
        {"name": "C_DATE", "type": "DATE"},
        {"name": "C_TIME", "type": "TIME", "precision": 3},
        {"name": "C_TIMESTAMP", "type": "TIMESTAMP"},
        {"name": "C_TIME_TZ", "type": "TIME WITH TIME ZONE"},
        {"name": "C_TIMESTAMP_TZ", "type": "TIMESTAMP WITH TIME ZONE"},
        {"name": "C_INTERVAL_YM", "type": "INTERVAL YEAR TO MONTH"},
        {"name": "C_INTERVAL_DS", "type": "INTERVAL DAY TO SECOND"},
        {"name": "C_INTERVAL_HOUR", "type": "INTERVAL DAY TO SECOND", "interval": "HOUR", "precision": 3},
        {"name": "C_ROWID", "type": "ROWID"}]},
    {"match": "SELECT COMMON CELLS", "columns": [{"name": "I", "type": "NATIVE_INTEGER"},
        {"name": "D", "type": "NATIVE_DOUBLE"}, {"name": "V", "type": "VARCHAR", "precision": 10},
        {"name": "DT", "type": "DATE"}],
     "rows": [[-2147483648, -0.0, "a", {"raw": "0000000000000000"}],
              [2147483647, 1.7976931348623157e308, "abcdefghi", "9999-12-31"],
              [0, 5e-324, "abcdefghij", "2024-02-29"],
              [null, null, null, null],
              [1, 2.5, "x", {"raw": "ffffffffffffffff"}],
              [2, 3.5, "y", {"raw": "7f7f7f7f7f7f7f7f"}],
              [-1, 0.1, "z", "0001-01-01 23:59:59"]]},
    {"match": "SELECT NULLS", "columns": [{"name": "A", "type": "VARCHAR", "precision": 10}],
     "rows": [["x"], [null], ["z"]]},
    {"match": "SELECT LONG LABEL", "columns": [{"name": "A_RATHER_LONG_COLUMN_LABEL", "type": "VARCHAR", "precision": 10}],
     "rows": [["x"]]}
]})";

/* A query of aRows numbered rows: a zero-padded number and a text whose length varies. */
std::string NumberedRows( int aRows )
{
    // The recursion adds X + 1 only while X is below aRows, so it stops at aRows exactly; an aRows
    // of 0 would still give the first row. The text length is 1 + X % 26: row 1 has 2 letters, row
    // 25 all 26, and row 26 falls back to 1.
    return "WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < " + std::to_string( aRows ) +
           ") SELECT printf('%05d', X) AS N, substr('abcdefghijklmnopqrstuvwxyz', 1, 1 + X % 26) AS T FROM C";
}

// Client-side twin of column N in NumberedRows: the format has to stay equal to the one in the
// query, or every comparison fails. Row 7 gives "00007".
std::string Padded( int aNumber )
{
    // Sixteen bytes hold any 32-bit number with its sign and terminator, so numbers above 99999
    // simply come out wider instead of being cut.
    char sText[16];

    snprintf( sText, sizeof( sText ), "%05d", aNumber );
    return sText;
}

// Client-side twin of column T in NumberedRows. The SQL substr counts from 1 and std::string from
// 0, which is why the start differs while the length formula is the same. Letters( 1 ) is "ab" and
// Letters( 26 ) is "a".
std::string Letters( int aNumber )
{
    return std::string( "abcdefghijklmnopqrstuvwxyz" ).substr( 0, 1 + aNumber % 26 );
}

// Fixture for most of the tests here. The texts listed in gFetchRules get scripted columns and
// rows, for types and cell values that need exact control; NumberedRows computes its rows in SQL
// instead, so a test can ask for any number of them. What the driver delivers is then compared
// with Padded and Letters, and the peer's log shows which requests it took.
class FetchTest : public StmtPeerTest
{
protected:
    std::string Rules() override { return gFetchRules; }

    // Casts mStmt on each call instead of keeping a copy, so it follows the handle the fixture
    // holds at that moment.
    zlsStmt * Stmt() { return (zlsStmt *)mStmt; }

    /* Binds both columns of NumberedRows as text and checks every row in order, one per fetch. */
    void FetchNumberedOneByOne( int aRows )
    {
        // Both buffers hold the longest value plus its terminator, 5 digits in 8 bytes and 26
        // letters in 32, so no fetch is truncated and plain SQL_SUCCESS can be demanded for each
        // row.
        SQLCHAR sNumber[8];
        SQLCHAR sText[32];
        SQLLEN  sNumberLength = 0;
        SQLLEN  sTextLength = 0;

        // The statement keeps these addresses, and they are locals of this helper. After it
        // returns, the caller must rebind before fetching again; the tests that use it only close
        // the cursor.
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumber, sizeof( sNumber ), &sNumberLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_CHAR, sText, sizeof( sText ), &sTextLength ), SQL_SUCCESS );

        for( int sRow = 1; sRow <= aRows; sRow++ )
        {
            // A failed ASSERT leaves only this helper, not the calling test, which goes on to its
            // own checks of the log. The row number in the message tells where the sequence broke.
            ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << sRow << " " << FirstMessage( SQL_HANDLE_STMT, mStmt );
            ASSERT_EQ( std::string( (char *)sNumber ), Padded( sRow ) );
            ASSERT_EQ( std::string( (char *)sText ), Letters( sRow ) );
            // The reported length leaves out the terminator, so it equals the size of the string
            // and also exposes a length left over from the row before.
            ASSERT_EQ( sTextLength, (SQLLEN)Letters( sRow ).size() );
        }
        // The mark is taken after the last row and before the first SQL_NO_DATA, so a request
        // caused by either of the two closing fetches would make the log grow.
        size_t sBefore = LogSize();
        EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
        EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
        /* the end was known: no further Fetch */
        EXPECT_EQ( LogSize(), sBefore );
    }
};

// 3000 is an exact multiple of the block of 1000, the hardest case for finding the end: the last
// block is full, so its row count alone does not show that nothing follows. A driver that missed
// the end would send a fourth request for position 3001.
TEST_F( FetchTest, ThousandsOfRowsInAutocommitArriveInOrderWithOneRefillPerBlock )
{
    ASSERT_EQ( ExecDirect( NumberedRows( 3000 ) ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    FetchNumberedOneByOne( 3000 );

    // Positions count from 1 and each is the previous position plus the previous count: 1, 1001,
    // 2001. A skipped or repeated block would show here even if the rows happened to look right.
    EXPECT_EQ( Accounts( "Fetch" ),
               ( std::vector<std::string>{ "position=1 count=1000", "position=1001 count=1000",
                                           "position=2001 count=1000" } ) );
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
}

// Here the block size does not divide the row count: 2500 rows in blocks of 700 are three full
// blocks, 2100 rows, and a last one of 400. The last request still asks for 700 from position
// 2101, since the driver asks for a whole block and takes what is left.
TEST_F( FetchTest, ThousandsOfRowsInManualCommitWithASmallerPrefetch )
{
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0 ), SQL_SUCCESS );
    // The prefetch size is set before execution because the first block can already be requested
    // while the statement executes; set later, it could miss that block.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)700, 0 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );

    // Taken after the attributes are set, so the search below covers just the execution and the
    // fetches.
    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( NumberedRows( 2500 ) ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    FetchNumberedOneByOne( 2500 );

    EXPECT_EQ( Accounts( "Fetch" ),
               ( std::vector<std::string>{ "position=1 count=700", "position=701 count=700",
                                           "position=1401 count=700", "position=2101 count=700" } ) );
    // In manual commit neither the execution nor the refills may send a transaction message of
    // their own. The names are read before SQLEndTran, whose commit would otherwise be among them.
    for( const std::string & sName : NamesSince( sBefore ) )
    {
        EXPECT_NE( sName, "Transaction" );
    }
    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLEndTran( SQL_HANDLE_DBC, mDbc, SQL_COMMIT ), SQL_SUCCESS );
}

// 20 rows in arrays of 7 arrive as 7, 7 and 6. The short last rowset is still a plain success; the
// application learns its size from the fetched count and from the one status entry marked as
// without a row.
TEST_F( FetchTest, RowArraysFillEveryBoundRowAndReportTheirStatus )
{
    // Dimensions the three arrays and is also the row array size handed to the driver. The two
    // must agree, since the driver writes as many elements as the attribute says.
    const int    sArraySize = 7;
    SQLCHAR      sNumbers[sArraySize][8];
    SQLLEN       sLengths[sArraySize];
    SQLUSMALLINT sStatus[sArraySize];
    SQLULEN      sFetched = 0;

    // The attribute travels by value inside the pointer argument. Going through SQLULEN first
    // widens the int to pointer size before the cast.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)sArraySize, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROWS_FETCHED_PTR, &sFetched, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( NumberedRows( 20 ) ), SQL_SUCCESS );
    // With column-wise binding the buffer length is also the distance between rows: row i is
    // written at sNumbers + i * 8, so the 8 has to equal the inner dimension of the array. The
    // lengths advance by one SQLLEN per row.
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumbers, 8, sLengths ), SQL_SUCCESS );

    // Runs on across the rowsets instead of starting again in each, so a row lost or repeated at a
    // rowset boundary breaks the comparison.
    int sNext = 1;
    for( SQLULEN sExpected : { 7u, 7u, 6u } )
    {
        SCOPED_TRACE( sNext );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( sFetched, sExpected );
        for( int i = 0; i < sArraySize; i++ )
        {
            if( (SQLULEN)i < sExpected )
            {
                EXPECT_EQ( sStatus[i], SQL_ROW_SUCCESS );
                EXPECT_EQ( std::string( (char *)sNumbers[i] ), Padded( sNext++ ) );
                EXPECT_EQ( sLengths[i], 5 );
            }
            else
            {
                // Entries beyond the last row have to be written too; otherwise the seventh would
                // still say success from the rowset before.
                EXPECT_EQ( sStatus[i], SQL_ROW_NOROW );
            }
        }
    }
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
    // One past the last row, which shows that exactly 20 rows were compared.
    EXPECT_EQ( sNext, 21 );
}

// SQL_C_DEFAULT leaves the C type to be derived from the column's SQL type. For text that is
// character data, and the distance between rows must then still be the buffer length of 30. Rows 1
// to 3 are "ab", "abc" and "abcd", so a wrong distance shows from the second row on.
TEST_F( FetchTest, DefaultTypeBindingOfTextColumnsFillsEveryRowOfTheArray )
{
    SQLCHAR sTexts[3][30];
    SQLLEN  sLengths[3];

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( NumberedRows( 3 ) ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_DEFAULT, sTexts, 30, sLengths ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( int i = 0; i < 3; i++ )
    {
        EXPECT_EQ( std::string( (char *)sTexts[i] ), Letters( i + 1 ) );
        EXPECT_EQ( sLengths[i], (SQLLEN)Letters( i + 1 ).size() );
    }

    /* a block cursor past its end has no current row for SQLGetData */
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
    EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sTexts[0], 30, sLengths ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
}

// Only the first structure's addresses are bound. For row i the driver adds i * sizeof( Row ) to
// the value address and to the length address alike, so one binding serves the whole array.
TEST_F( FetchTest, RowWiseBindingPlacesEachRowInItsStructure )
{
    struct Row
    {
        // The distance has to come from sizeof and not from the sum of the members, as the
        // compiler pads for alignment. On a 64-bit build that is 8 + 8 + 30 + 2 bytes of padding +
        // 8 = 56.
        SQLCHAR mNumber[8];
        SQLLEN  mNumberLength;
        SQLCHAR mText[30];
        SQLLEN  mTextLength;
    };
    Row sRows[4];

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    // A bind type other than zero switches from column-wise to row-wise binding and is itself the
    // distance in bytes between two rows.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)sizeof( Row ), 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( NumberedRows( 4 ) ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sRows[0].mNumber, 8, &sRows[0].mNumberLength ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_CHAR, sRows[0].mText, 30, &sRows[0].mTextLength ), SQL_SUCCESS );

    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( int i = 0; i < 4; i++ )
    {
        EXPECT_EQ( std::string( (char *)sRows[i].mNumber ), Padded( i + 1 ) );
        EXPECT_EQ( std::string( (char *)sRows[i].mText ), Letters( i + 1 ) );
        EXPECT_EQ( sRows[i].mTextLength, (SQLLEN)Letters( i + 1 ).size() );
    }
}

/* The rows each fetch delivers while the array size changes between fetches. */
std::vector<std::vector<int>> FetchWithSizes( SQLHSTMT aStmt, const std::vector<int> & aSizes )
{
    // One entry per fetch, holding the row numbers it delivered; an empty entry stands for the end
    // of the data.
    std::vector<std::vector<int>> sRowsets;
    // Sixteen rows are the largest array size a caller may ask for, as each fetch writes from the
    // first element on. The buffers and sFetched are locals that stay bound, so the statement must
    // not be fetched from after the return without rebinding.
    SQLCHAR                       sNumbers[16][8];
    SQLULEN                       sFetched = 0;

    // EXPECT is used throughout because the ASSERT macros return without a value and so do not
    // compile in a function that returns a vector.
    EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_ROWS_FETCHED_PTR, &sFetched, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLBindCol( aStmt, 1, SQL_C_CHAR, sNumbers, 8, NULL ), SQL_SUCCESS );
    for( int sSize : aSizes )
    {
        // Set right before the fetch, with the cursor already open, so the new size has to apply
        // to the very next rowset while the position in the prefetched rows stays the same.
        EXPECT_EQ( SQLSetStmtAttr( aStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)sSize, 0 ), SQL_SUCCESS );
        SQLRETURN sReturn = SQLFetch( aStmt );
        std::vector<int> sRowset;
        if( sReturn == SQL_SUCCESS )
        {
            // A success without rows would otherwise leave the same empty entry as SQL_NO_DATA,
            // and the comparison in the test could not tell them apart.
            EXPECT_GT( sFetched, 0u );
            for( SQLULEN i = 0; i < sFetched; i++ )
            {
                sRowset.push_back( atoi( (char *)sNumbers[i] ) );
            }
        }
        else
        {
            EXPECT_EQ( sReturn, SQL_NO_DATA );
        }
        sRowsets.push_back( sRowset );
    }
    return sRowsets;
}

// The next rowset has to start right after the rows really delivered, whatever the old and new
// sizes are. With sizes 2, 4, 1 and 16 the starts are rows 1, 3, 7 and 8, and the last rowset is
// cut to the three rows left.
TEST_F( FetchTest, ChangingTheArraySizeNeitherSkipsNorRepeatsRows )
{
    struct Case
    {
        // The array size set before each fetch, and below it the rows that fetch must deliver;
        // both lists have the same length.
        std::vector<int>              mSizes;
        std::vector<std::vector<int>> mRowsets;
    };
    const Case sCases[] =
    {
        /* growing after rows 7-9 still delivers row 10, then the end */
        { { 3, 3, 3, 5, 5 }, { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10 }, {} } },
        /* shrinking after the last rowset reports the end, never an empty success */
        { { 5, 5, 1, 1 }, { { 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 }, {}, {} } },
        { { 2, 4, 1, 16 }, { { 1, 2 }, { 3, 4, 5, 6 }, { 7 }, { 8, 9, 10 } } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( ::testing::PrintToString( sCase.mSizes ) );
        // Each case begins on a statement without a cursor and without the bindings FetchWithSizes
        // made to its own locals.
        FreshStatementInState( 1 );
        ASSERT_EQ( ExecDirect( NumberedRows( 10 ) ), SQL_SUCCESS );
        EXPECT_EQ( FetchWithSizes( mStmt, sCase.mSizes ), sCase.mRowsets );
    }
}

// SQLExtendedFetch takes its count and status array as arguments, while SQLFetch takes them from
// statement attributes. The test registers an array in both ways and checks that the call fills
// its own and leaves the other alone.
TEST_F( FetchTest, ExtendedFetchUsesTheRowsetSizeAndItsOwnStatusArguments )
{
    SQLCHAR      sNumbers[4][8];
    // 9 is none of the ODBC row status values, so an element that still holds it was not written.
    SQLUSMALLINT sOwnStatus[4] = { 9, 9, 9, 9 };
    SQLUSMALLINT sAttrStatus[4] = { 9, 9, 9, 9 };
    SQLULEN      sCount = 0;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ROWSET_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sAttrStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( NumberedRows( 6 ) ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumbers, 8, NULL ), SQL_SUCCESS );

    EXPECT_EQ( SQLExtendedFetch( mStmt, SQL_FETCH_NEXT, 0, &sCount, sOwnStatus ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // SQLExtendedFetch leads to a cursor state of its own, S7, and that state is why the SQLFetch
    // at the end is refused.
    EXPECT_EQ( StmtState(), ZLS_STATE_S7 );
    EXPECT_EQ( sCount, 4u );
    EXPECT_EQ( sOwnStatus[3], SQL_ROW_SUCCESS );
    // The array registered as an attribute still holds its initial value after a fetch that
    // delivered four rows.
    EXPECT_EQ( sAttrStatus[0], 9 );
    EXPECT_EQ( std::string( (char *)sNumbers[3] ), Padded( 4 ) );

    // Six rows in sets of four leave two for this call, so elements 0 and 1 are rows 5 and 6 and
    // the status from element 2 on reports no row.
    EXPECT_EQ( SQLExtendedFetch( mStmt, SQL_FETCH_NEXT, 0, &sCount, sOwnStatus ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2u );
    EXPECT_EQ( sOwnStatus[2], SQL_ROW_NOROW );
    EXPECT_EQ( std::string( (char *)sNumbers[1] ), Padded( 6 ) );

    /* after SQLExtendedFetch, SQLFetch is out of sequence; the attribute's array is back in use */
    EXPECT_EQ( SQLFetch( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    // Looks into the driver's row descriptor, because a pointer left on sOwnStatus would not show
    // through the return codes above; later fetches would then write to the wrong array.
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mIrd.mArrayStatusPtr, (void *)sAttrStatus );
}

TEST_F( FetchTest, EmptyResultEndsAtTheFirstFetchWithoutAskingTheServer )
{
    ASSERT_EQ( ExecDirect( "SELECT 'x' AS X FROM DUAL WHERE 1 = 0" ), SQL_SUCCESS );
    // The mark follows the execution, so the end of an empty result must already be known from it:
    // the first fetch answers SQL_NO_DATA with nothing added to the log.
    size_t sBefore = LogSize();
    EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
    EXPECT_EQ( LogSize(), sBefore );
}

// The limit of 10 lies far below the 50 rows of the query. Once ten rows are delivered the driver
// has to end the result by itself, without asking whether more follow.
TEST_F( FetchTest, MaxRowsEndsTheResultWithoutAskingTheServer )
{
    SQLCHAR sNumber[8];
    int     sCount = 0;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)10, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( NumberedRows( 50 ) ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumber, 8, NULL ), SQL_SUCCESS );
    // Nothing may be logged from here on, not even for the first row, so the execution must
    // already have brought all ten rows.
    size_t sBefore = LogSize();
    // The loop stops at any other return code, an error included; the count checked after it is
    // what shows that it ran through all ten rows.
    while( SQLFetch( mStmt ) == SQL_SUCCESS )
    {
        EXPECT_EQ( std::string( (char *)sNumber ), Padded( ++sCount ) );
    }
    EXPECT_EQ( sCount, 10 );
    EXPECT_EQ( LogSize(), sBefore );
}

// Truncation has to be reported in four places that agree: the return code, the row status, the
// full length and a diagnostic record that names row and column.
TEST_F( FetchTest, TruncatedTextMarksTheRowWithInfo )
{
    // Five bytes take four characters and the terminator, so 'ABCDEFG' arrives as "ABCD". The
    // length still reports 7, the size before the cut, from which an application can tell how
    // large a buffer it needs.
    SQLCHAR      sText[5];
    SQLLEN       sLength = 0;
    // 99 is not a row status, so the check below cannot pass on a value that was never written.
    SQLUSMALLINT sStatus = 99;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, &sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT 'ABCDEFG' AS T" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sText, sizeof( sText ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sText, "ABCD" );
    EXPECT_EQ( sLength, 7 );
    EXPECT_EQ( sStatus, SQL_ROW_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );

    // The driver writes through an untyped pointer, so each variable needs the type ODBC gives its
    // field: SQLLEN for the row number, SQLINTEGER for the column number.
    SQLLEN sRow = 0;
    SQLINTEGER sColumn = 0;
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_ROW_NUMBER, &sRow, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_COLUMN_NUMBER, &sColumn, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRow, 1 );
    EXPECT_EQ( sColumn, 1 );
}

/* What each row of SELECT COMMON CELLS gives in INTEGER, DOUBLE, CHAR(10) and DATE buffers. */
struct CommonCellRow
{
    // The status of the row as part of a larger rowset. With one row per fetch, the test turns it
    // into the return code expected from the call.
    SQLUSMALLINT mStatus;
    SQLINTEGER   mInt;
    // Compared bit by bit, so the sign of zero and the last digit count.
    double       mDouble;
    const char * mText;           /* nullptr: every cell NULL */
    // Length of the text before any cut: the third row expects 10 although only nine characters
    // fit the buffer.
    SQLLEN       mTextLength;
    SQLSMALLINT  mYear;           /* 0: the date is refused */
    SQLUSMALLINT mMonth;
    SQLUSMALLINT mDay;
};

// Entry i holds what row i + 1 of the scripted SELECT COMMON CELLS must give, so the two lists
// change together. Row 3 is cut because ten letters and a terminator do not fit ten bytes. Rows 5
// and 6 fail in the date alone and still deliver their other cells. Row 7 has a time of 23:59:59
// that the DATE buffer cannot hold; it is dropped with plain success.
const CommonCellRow gCommonCells[] = {
    { SQL_ROW_SUCCESS, INT32_MIN, -0.0, "a", 1, -4714, 11, 24 },
    { SQL_ROW_SUCCESS, INT32_MAX, 1.7976931348623157e308, "abcdefghi", 9, 9999, 12, 31 },
    { SQL_ROW_SUCCESS_WITH_INFO, 0, 5e-324, "abcdefghi", 10, 2024, 2, 29 },
    { SQL_ROW_SUCCESS, 0, 0, nullptr, 0, 0, 0, 0 },
    { SQL_ROW_ERROR, 1, 2.5, "x", 1, 0, 0, 0 },
    { SQL_ROW_ERROR, 2, 3.5, "y", 1, 0, 0, 0 },
    { SQL_ROW_SUCCESS, -1, 0.1, "z", 1, 1, 1, 1 },
};
// Sizes the buffers as well as the row array attribute, so a row added to the table and to the
// script carries through all three layouts.
constexpr int COMMON_CELL_ROWS = STL_ARRAY_SIZE( gCommonCells );

/* The cells of one row as bound, in whichever layout. */
struct CommonCells
{
    // The order of the members matters: the column-wise part of the test fills this structure with
    // a positional initializer. In the row-wise part its size is both the distance between rows
    // and the bind offset.
    SQLINTEGER      mInt;
    SQLLEN          mIntLength;
    double          mDouble;
    SQLLEN          mDoubleLength;
    // Ten bytes, the same length as passed to SQLBindCol, which leaves room for nine characters
    // and the terminator.
    SQLCHAR         mText[10];
    SQLLEN          mTextLength;
    SQL_DATE_STRUCT mDate;
    SQLLEN          mDateLength;
};

// Compares one row with its entry in gCommonCells, whichever way it was bound; aRow counts from 0.
// A caller with a failed row has to decide whether the cells may be looked at: in an array they
// are, with one row per fetch they are not.
void ExpectCommonCells( const CommonCells & aCells, SQLUSMALLINT aStatus, int aRow )
{
    const CommonCellRow & sRow = gCommonCells[aRow];

    SCOPED_TRACE( aRow + 1 );
    EXPECT_EQ( aStatus, sRow.mStatus );
    // For a NULL only the indicator is defined. The fetch leaves the value buffer as it was, so
    // comparing it would test leftovers.
    if( sRow.mText == nullptr )
    {
        EXPECT_EQ( aCells.mIntLength, SQL_NULL_DATA );
        EXPECT_EQ( aCells.mDoubleLength, SQL_NULL_DATA );
        EXPECT_EQ( aCells.mTextLength, SQL_NULL_DATA );
        EXPECT_EQ( aCells.mDateLength, SQL_NULL_DATA );
        return;
    }
    EXPECT_EQ( aCells.mInt, sRow.mInt );
    EXPECT_EQ( aCells.mIntLength, 4 );
    // Comparing the bytes separates -0.0 from 0.0, which == treats as equal; the first row depends
    // on that.
    EXPECT_EQ( memcmp( &aCells.mDouble, &sRow.mDouble, sizeof( double ) ), 0 ) << aCells.mDouble;
    EXPECT_EQ( aCells.mDoubleLength, 8 );
    EXPECT_STREQ( (const char *)aCells.mText, sRow.mText );
    EXPECT_EQ( aCells.mTextLength, sRow.mTextLength );
    // A refused date leaves nothing reliable in its buffer, so neither the value nor the length is
    // compared.
    if( sRow.mYear != 0 )
    {
        EXPECT_EQ( aCells.mDate.year, sRow.mYear );
        EXPECT_EQ( aCells.mDate.month, sRow.mMonth );
        EXPECT_EQ( aCells.mDate.day, sRow.mDay );
        // Three fields of two bytes each: year, month and day.
        EXPECT_EQ( aCells.mDateLength, 6 );
    }
}

/* Row, column and SQLSTATE of every diagnostic record of the statement. */
std::vector<std::string> RowDiagnostics( SQLHSTMT aStmt, SQLLEN aRowBase )
{
    // Gives each record as "row/column SQLSTATE". aRowBase makes the layouts comparable: an array
    // fetch reports the row within the rowset and passes 0, while single fetches report row 1 each
    // time and pass the rows already read. In the third fetch 1 + 2 gives "3/3 01004", the same
    // text as from the array.
    std::vector<std::string> sRecords;
    std::vector<DiagRecord>  sDiags = GetDiagRecords( SQL_HANDLE_STMT, aStmt );

    for( size_t i = 0; i < sDiags.size(); i++ )
    {
        SQLLEN     sRow = 0;
        SQLINTEGER sColumn = 0;
        // Diagnostic records count from 1, the vector from 0.
        SQLGetDiagField( SQL_HANDLE_STMT, aStmt, (SQLSMALLINT)( i + 1 ), SQL_DIAG_ROW_NUMBER, &sRow, 0, NULL );
        SQLGetDiagField( SQL_HANDLE_STMT, aStmt, (SQLSMALLINT)( i + 1 ), SQL_DIAG_COLUMN_NUMBER, &sColumn, 0, NULL );
        sRecords.push_back( std::to_string( sRow + aRowBase ) + "/" + std::to_string( sColumn ) + " " +
                            sDiags[i].mSqlState );
    }
    return sRecords;
}

// The same three records, in row order, are expected from all layouts: the cut text in row 3,
// column 3, and the refused dates in rows 5 and 6, column 4.
const std::vector<std::string> gCommonCellDiagnostics = { "3/3 01004", "5/4 22007", "6/4 22007" };

/* The commonest cells (INTEGER, DOUBLE, VARCHAR, DATE) at their edges, in both layouts and one by one. */
TEST_F( FetchTest, CommonCellsAtTheirEdgesInEveryLayout )
{
    /* column-wise arrays */
    {
        // Each column has an array of its own, so the distance between rows differs by column: the
        // size of the C type for the fixed types and the buffer length of 10 for the text.
        SQLINTEGER      sInt[COMMON_CELL_ROWS];
        double          sDouble[COMMON_CELL_ROWS];
        SQLCHAR         sText[COMMON_CELL_ROWS][10];
        SQL_DATE_STRUCT sDate[COMMON_CELL_ROWS];
        SQLLEN          sLength[4][COMMON_CELL_ROWS];
        SQLUSMALLINT    sStatus[COMMON_CELL_ROWS];

        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)COMMON_CELL_ROWS, 0 ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "SELECT COMMON CELLS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // The buffer length of a fixed-size C type is not used, hence the 0; the type itself tells
        // the driver how far apart the elements lie.
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_SLONG, sInt, 0, sLength[0] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_DOUBLE, sDouble, 0, sLength[1] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 3, SQL_C_CHAR, sText, 10, sLength[2] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 4, SQL_C_TYPE_DATE, sDate, 0, sLength[3] ), SQL_SUCCESS );
        // Two of the seven rows fail, yet the call does not: as long as other rows of the set
        // succeed, errors in single rows turn the result into success with info, and the status
        // array tells which rows they are.
        EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( RowDiagnostics( mStmt, 0 ), gCommonCellDiagnostics );
        for( int i = 0; i < COMMON_CELL_ROWS; i++ )
        {
            // The text starts out empty here, since one array cannot initialize another, and is
            // copied in below before the comparison.
            CommonCells sCells = { sInt[i], sLength[0][i], sDouble[i], sLength[1][i], {}, sLength[2][i], sDate[i],
                                   sLength[3][i] };
            memcpy( sCells.mText, sText[i], 10 );
            ExpectCommonCells( sCells, sStatus[i], i );
        }
    }

    /* row-wise, shifted one structure along by the bind offset */
    {
        // One structure more than there are rows, because the offset moves every row along by one:
        // the first lands in element 1 and the seventh in element 7.
        CommonCells  sRows[COMMON_CELL_ROWS + 1];
        SQLUSMALLINT sStatus[COMMON_CELL_ROWS];
        // The statement keeps the address and not the value: the offset is read at the fetch and
        // added to value and length addresses alike. The variable therefore has to live until
        // then.
        SQLLEN       sOffset = sizeof( CommonCells );

        FreshStatementInState( 1 );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)COMMON_CELL_ROWS, 0 ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)sizeof( CommonCells ), 0 ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &sOffset, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "SELECT COMMON CELLS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // The bindings name element 0, although the shifted fetch writes from element 1 on. An
        // offset applied to the values but not to the lengths would make the comparison below
        // fail.
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_SLONG, &sRows[0].mInt, 0, &sRows[0].mIntLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_DOUBLE, &sRows[0].mDouble, 0, &sRows[0].mDoubleLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 3, SQL_C_CHAR, sRows[0].mText, 10, &sRows[0].mTextLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 4, SQL_C_TYPE_DATE, &sRows[0].mDate, 0, &sRows[0].mDateLength ), SQL_SUCCESS );
        EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS_WITH_INFO );
        EXPECT_EQ( RowDiagnostics( mStmt, 0 ), gCommonCellDiagnostics );
        for( int i = 0; i < COMMON_CELL_ROWS; i++ )
        {
            // The cells are taken one structure further along, while the status array is not
            // moved: the bind offset applies to bound columns only.
            ExpectCommonCells( sRows[i + 1], sStatus[i], i );
        }
    }

    /* one row per fetch: a rowset of one failed row is the call's failure */
    {
        // The same structure is written again by each fetch, so it is compared before the next
        // one.
        CommonCells              sRow;
        SQLUSMALLINT             sStatus = 0;
        std::vector<std::string> sDiagnostics;

        FreshStatementInState( 1 );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, &sStatus, 0 ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "SELECT COMMON CELLS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_SLONG, &sRow.mInt, 0, &sRow.mIntLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_DOUBLE, &sRow.mDouble, 0, &sRow.mDoubleLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 3, SQL_C_CHAR, sRow.mText, 10, &sRow.mTextLength ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 4, SQL_C_TYPE_DATE, &sRow.mDate, 0, &sRow.mDateLength ), SQL_SUCCESS );
        for( int i = 0; i < COMMON_CELL_ROWS; i++ )
        {
            SQLRETURN sReturn = SQLFetch( mStmt );
            // The same row status leads to another return code than in the array: the failed row
            // is now the whole rowset, so rows 5 and 6 return SQL_ERROR instead of success with
            // info.
            EXPECT_EQ( sReturn, ( gCommonCells[i].mStatus == SQL_ROW_ERROR ) ? SQL_ERROR :
                                ( gCommonCells[i].mStatus == SQL_ROW_SUCCESS_WITH_INFO ) ? SQL_SUCCESS_WITH_INFO :
                                SQL_SUCCESS ) << i + 1;
            // Collected right after the fetch, because the next call on the statement discards its
            // records. The shift by i turns the reported row 1 into the row of the result.
            for( const std::string & sRecord : RowDiagnostics( mStmt, i ) )
            {
                sDiagnostics.push_back( sRecord );
            }
            // After SQL_ERROR the buffers are not compared. A NULL row still is, through its
            // indicators.
            if( sReturn != SQL_ERROR )
            {
                ExpectCommonCells( sRow, sStatus, i );
            }
        }
        // The loop went on after two failed fetches and this one finds the end, so a failed row
        // still moves the cursor forward.
        EXPECT_EQ( SQLFetch( mStmt ), SQL_NO_DATA );
        EXPECT_EQ( sDiagnostics, gCommonCellDiagnostics );
    }
}

// With no indicator bound, the driver has no place to report a NULL and must fail that row with
// 22002. The rows around it must not suffer: "x" before it and "z" after it are delivered as
// usual.
TEST_F( FetchTest, NullWithoutIndicatorFailsOnlyItsRow )
{
    SQLCHAR      sText[3][10];
    SQLUSMALLINT sStatus[3];

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT NULLS" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sText, 10, NULL ), SQL_SUCCESS );

    EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( sStatus[0], SQL_ROW_SUCCESS );
    EXPECT_EQ( sStatus[1], SQL_ROW_ERROR );
    EXPECT_EQ( sStatus[2], SQL_ROW_SUCCESS );
    EXPECT_STREQ( (char *)sText[2], "z" );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22002" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Indicator variable required but not supplied : NULL data was fetched into a column whose "
               "aStrLen_or_IndPtr set by SQLBindCol (or SQL_DESC_INDICATOR_PTR set by SQLSetDescField or "
               "SQLSetDescRec) was a null pointer. " );
    // The record names row 2 of the set, so an application can match the error with its status
    // array.
    SQLLEN sRow = 0;
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_ROW_NUMBER, &sRow, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRow, 2 );

    /* a rowset of one row that fails is the call's failure */
    FreshStatementInState( 1 );
    ASSERT_EQ( ExecDirect( "SELECT NULLS" ), SQL_SUCCESS );
    // The row array size is back to 1 on the new statement, so each fetch writes to the first
    // element of sText; that is where "z" is expected in the end.
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sText, 10, NULL ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22002" );
    // The fetch after the failed one delivers the third row, so the error neither ends the cursor
    // nor makes it return to the NULL.
    EXPECT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText[0], "z" );
}

// Walks through all server types and compares what SQLDescribeCol and SQLColAttribute say about
// each column, with one table entry per column. The ODBC 2 call SQLColAttributes follows at the
// end, and the peer's log shows what the descriptions cost.
TEST_F( FetchTest, DescribeColAndColAttributeForEveryServerType )
{
    struct Case
    {
        // Expected as the column name, the label and the base column name alike, since the
        // scripted columns have no alias.
        const char * mName;
        // Compared with the type from SQLDescribeCol and with the concise type from
        // SQLColAttribute, so for intervals it is the specific interval code.
        SQLSMALLINT  mType;
        SQLULEN      mSize;       /* 0: the DATE..TIMESTAMP WITH TIME ZONE format widths */
        SQLSMALLINT  mDigits;
        const char * mTypeName;
        SQLLEN       mDisplay;    /* -1: the column's length */
        SQLLEN       mOctets;     /* -1: not checked */
        // 10 where the precision counts decimal digits, 2 where it is reported as binary, 0 for
        // types that are not numbers.
        SQLLEN       mRadix;
    };
    // The entries stand in the column order of SELECT ALL TYPES, because the loop finds them by
    // column number. Some values follow from others: CHAR(5) takes 20 octets and VARCHAR(20) takes
    // 80, four bytes per character, and BINARY(4) needs a display size of 8, two hexadecimal
    // digits per byte. NUMBER with a precision but no scale is described as a floating type, not
    // as NUMERIC.
    const Case sCases[] =
    {
        { "C_BOOLEAN", SQL_BOOLEAN, 5, 0, "BOOLEAN", 6, 1, 0 },
        { "C_SMALLINT", SQL_SMALLINT, 5, 0, "NATIVE_SMALLINT", 6, 2, 2 },
        { "C_INTEGER", SQL_INTEGER, 10, 0, "NATIVE_INTEGER", 11, 4, 2 },
        { "C_BIGINT", SQL_BIGINT, 19, 0, "NATIVE_BIGINT", 20, 8, 2 },
        { "C_REAL", SQL_REAL, 7, 0, "NATIVE_REAL", 12, 4, 2 },
        { "C_DOUBLE", SQL_DOUBLE, 15, 0, "NATIVE_DOUBLE", 22, 8, 2 },
        { "C_FLOAT", SQL_FLOAT, 126, 0, "FLOAT", 45, -1, 2 },
        { "C_NUMBER", SQL_NUMERIC, 10, 2, "NUMBER", 17, -1, 10 },
        { "C_NUMBER_FLOAT", SQL_FLOAT, 126, 0, "NUMBER", 45, -1, 2 },
        { "C_CHAR", SQL_CHAR, 5, 0, "CHARACTER", 5, 20, 0 },
        { "C_VARCHAR", SQL_VARCHAR, 20, 0, "CHARACTER VARYING", 20, 80, 0 },
        { "C_LONGVARCHAR", SQL_LONGVARCHAR, 104857600, 0, "CHARACTER LONG VARYING", SQL_NO_TOTAL, 104857600, 0 },
        { "C_BINARY", SQL_BINARY, 4, 0, "BINARY", 8, 4, 0 },
        { "C_VARBINARY", SQL_VARBINARY, 10, 0, "BINARY VARYING", 20, 10, 0 },
        { "C_LONGVARBINARY", SQL_LONGVARBINARY, 104857600, 0, "BINARY LONG VARYING", SQL_NO_TOTAL, 104857600, 0 },
        { "C_DATE", SQL_TYPE_DATE, 0, 0, "DATE", -1, 8, 0 },
        { "C_TIME", SQL_TYPE_TIME, 0, 3, "TIME WITHOUT TIME ZONE", -1, 8, 0 },
        { "C_TIMESTAMP", SQL_TYPE_TIMESTAMP, 0, 6, "TIMESTAMP WITHOUT TIME ZONE", -1, 8, 0 },
        { "C_TIME_TZ", SQL_TIME_TZ, 0, 6, "TIME WITH TIME ZONE", -1, 12, 0 },
        { "C_TIMESTAMP_TZ", SQL_TIMESTAMP_TZ, 0, 6, "TIMESTAMP WITH TIME ZONE", -1, 12, 0 },
        { "C_INTERVAL_YM", SQL_INTERVAL_YEAR_TO_MONTH, 6, 0, "INTERVAL YEAR TO MONTH", 6, 8, 0 },
        /* an interval's decimal digits are its fractional seconds precision, not its leading one */
        { "C_INTERVAL_DS", SQL_INTERVAL_DAY_TO_SECOND, 19, 6, "INTERVAL DAY TO SECOND", 19, 16, 0 },
        { "C_INTERVAL_HOUR", SQL_INTERVAL_HOUR, 13, 0, "INTERVAL HOUR", 13, 16, 0 },
        { "C_ROWID", SQL_ROWID, 23, 0, "ROWID", 23, 16, 0 },
    };
    zlcDbc        * sDbc = (zlcDbc *)mDbc;
    dtlFuncVector * sVector = &sDbc->mDbFuncVector;

    ASSERT_EQ( ExecDirect( "SELECT ALL TYPES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    SQLSMALLINT sCount = 0;
    ASSERT_EQ( SQLNumResultCols( mStmt, &sCount ), SQL_SUCCESS );
    // An ASSERT, because the loop below uses the column number as index into sCases; with more
    // columns than entries it would read past the table.
    ASSERT_EQ( sCount, (SQLSMALLINT)( sizeof( sCases ) / sizeof( sCases[0] ) ) );

    /* the DATE .. TIMESTAMP WITH TIME ZONE widths are those of the session's formats */
    const SQLULEN sFormatWidths[5] =
    {
        sVector->mGetDateFormatInfoFunc( Stmt() )->mMaxResultLength,
        sVector->mGetTimeFormatInfoFunc( Stmt() )->mMaxResultLength,
        sVector->mGetTimestampFormatInfoFunc( Stmt() )->mMaxResultLength,
        sVector->mGetTimeWithTimeZoneFormatInfoFunc( Stmt() )->mMaxResultLength,
        sVector->mGetTimestampWithTimeZoneFormatInfoFunc( Stmt() )->mMaxResultLength,
    };

    // Marked after the execution and the format lookups, so only the descriptions count. The check
    // after the loop expects 24 DescribeCol entries, one for each column, and nothing else: the
    // repeated SQLDescribeCol and SQLColAttribute calls are answered from what the driver already
    // holds.
    size_t sBefore = LogSize();
    for( SQLUSMALLINT sColumn = 1; sColumn <= sCount; sColumn++ )
    {
        const Case & sCase = sCases[sColumn - 1];
        SCOPED_TRACE( sCase.mName );
        SQLCHAR     sName[64];
        SQLSMALLINT sNameLength = 0;
        SQLSMALLINT sType = 0;
        SQLULEN     sSize = 0;
        // Digits and nullability start at -1, a value no case expects, so an output the driver
        // forgot to write cannot pass as a 0.
        SQLSMALLINT sDigits = -1;
        SQLSMALLINT sNullable = -1;
        SQLULEN     sExpectedSize = sCase.mSize;

        if( sExpectedSize == 0 )
        {
            // Relies on the type codes from SQL_TYPE_DATE on being consecutive, in the order of
            // sFormatWidths. SQL_TYPE_TIMESTAMP is 93 and SQL_TYPE_DATE 91, which gives index 2.
            // An entry with size 0 and a type outside this range would read beyond the five
            // widths.
            sExpectedSize = sFormatWidths[sCase.mType - SQL_TYPE_DATE];
            // Makes sure the expected width is a real one; two zeros would otherwise agree in the
            // comparison below.
            EXPECT_GT( sExpectedSize, 0u );
        }

        ASSERT_EQ( SQLDescribeCol( mStmt, sColumn, sName, sizeof( sName ), &sNameLength, &sType, &sSize, &sDigits,
                                   &sNullable ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_STREQ( (char *)sName, sCase.mName );
        EXPECT_EQ( sNameLength, (SQLSMALLINT)strlen( sCase.mName ) );
        EXPECT_EQ( sType, sCase.mType );
        EXPECT_EQ( sSize, sExpectedSize );
        EXPECT_EQ( sDigits, sCase.mDigits );
        EXPECT_EQ( sNullable, SQL_NULLABLE );

        SQLCHAR     sText[64];
        SQLSMALLINT sTextLength = 0;
        SQLLEN      sNumber = 0;
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_TYPE_NAME, sText, sizeof( sText ), &sTextLength, NULL ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mTypeName );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_LOCAL_TYPE_NAME, sText, sizeof( sText ), NULL, NULL ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mTypeName );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_CONCISE_TYPE, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
        EXPECT_EQ( sNumber, sCase.mType );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_DISPLAY_SIZE, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
        // The date and time types display as wide as their format, so -1 refers back to the width
        // found above instead of repeating it in the table.
        EXPECT_EQ( sNumber, ( sCase.mDisplay == -1 ) ? (SQLLEN)sExpectedSize : sCase.mDisplay );
        if( sCase.mOctets != -1 )
        {
            EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_OCTET_LENGTH, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
            EXPECT_EQ( sNumber, sCase.mOctets );
        }
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_NUM_PREC_RADIX, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
        EXPECT_EQ( sNumber, sCase.mRadix );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_NULLABLE, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
        EXPECT_EQ( sNumber, SQL_NULLABLE );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_LABEL, sText, sizeof( sText ), NULL, NULL ), SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mName );
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_BASE_COLUMN_NAME, sText, sizeof( sText ), NULL, NULL ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mName );

        /* the wide form counts bytes */
        SQLWCHAR sWide[64];
        EXPECT_EQ( SQLColAttributeW( mStmt, sColumn, SQL_DESC_TYPE_NAME, sWide, sizeof( sWide ), &sTextLength, NULL ),
                   SQL_SUCCESS );
        // The type names are plain ASCII, so each character takes two bytes in the wide form:
        // "BOOLEAN" with 7 characters reports 14.
        EXPECT_EQ( sTextLength, (SQLSMALLINT)( 2 * strlen( sCase.mTypeName ) ) );
    }

    /* one description round trip for all the columns */
    EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>( sCount, "DescribeCol" ) );

    SQLLEN sNumber = 0;
    EXPECT_EQ( SQLColAttribute( mStmt, 0, SQL_DESC_COUNT, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
    EXPECT_EQ( sNumber, sCount );
    /* the count is a header field: any column number reads it */
    for( SQLUSMALLINT sColumn : { (SQLUSMALLINT)1, (SQLUSMALLINT)( sCount + 1 ), (SQLUSMALLINT)65535 } )
    {
        // Reset before each call, so that a count left over from the previous one cannot pass for
        // a result.
        sNumber = 0;
        EXPECT_EQ( SQLColAttribute( mStmt, sColumn, SQL_DESC_COUNT, NULL, 0, NULL, &sNumber ), SQL_SUCCESS )
            << sColumn << " " << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( sNumber, sCount ) << sColumn;
        sNumber = 0;
        EXPECT_EQ( SQLColAttributes( mStmt, sColumn, SQL_COLUMN_COUNT, NULL, 0, NULL, &sNumber ), SQL_SUCCESS )
            << sColumn;
        EXPECT_EQ( sNumber, sCount ) << sColumn;
    }
    /* the ODBC 2 identifiers read the same fields */
    SQLCHAR sText[32];
    EXPECT_EQ( SQLColAttributes( mStmt, 1, SQL_COLUMN_NAME, sText, sizeof( sText ), NULL, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "C_BOOLEAN" );
    EXPECT_EQ( SQLColAttributes( mStmt, 0, SQL_COLUMN_COUNT, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
    EXPECT_EQ( sNumber, sCount );
    // Column 8 is C_NUMBER, the scripted NUMBER with precision 10 and scale 2, and the only entry
    // of the table with a scale to be read this way.
    EXPECT_EQ( SQLColAttributes( mStmt, 8, SQL_COLUMN_SCALE, NULL, 0, NULL, &sNumber ), SQL_SUCCESS );
    EXPECT_EQ( sNumber, 2 );
    EXPECT_EQ( SQLColAttributes( mStmt, 1, SQL_COLUMN_QUALIFIER_NAME, sText, sizeof( sText ), NULL, NULL ),
               SQL_SUCCESS );
    // A result column without a catalog gives an empty string and not an error.
    EXPECT_STREQ( (char *)sText, "" );
    // A text field read with a null buffer of length 0 is not refused: the call ends in success
    // with info. Column 10 is C_CHAR.
    EXPECT_EQ( SQLColAttribute( mStmt, 10, SQL_DESC_LITERAL_PREFIX, nullptr, 0, NULL, NULL ), SQL_SUCCESS_WITH_INFO );
}

// The label has 26 characters and fits none of the buffers. The calls must cut it, terminate it
// and still report 26 as its length; the wording of the message differs between SQLDescribeCol and
// SQLColAttribute.
TEST_F( FetchTest, LongLabelsAreCutWithTheirFullLengthReported )
{
    SQLCHAR     sName[8];
    SQLWCHAR    sWide[5];
    SQLSMALLINT sLength = 0;

    ASSERT_EQ( ExecDirect( "SELECT LONG LABEL" ), SQL_SUCCESS );
    EXPECT_EQ( SQLDescribeCol( mStmt, 1, sName, sizeof( sName ), &sLength, NULL, NULL, NULL, NULL ),
               SQL_SUCCESS_WITH_INFO );
    // Eight bytes leave seven characters and the terminator.
    EXPECT_STREQ( (char *)sName, "A_RATHE" );
    EXPECT_EQ( sLength, 26 );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "String data, right truncated : The buffer *ColumnName was not large enough to return the entire "
               "column name, so the column name was truncated. The length of the untruncated column name is "
               "returned in *NameLengthPtr." );

    // SQLDescribeColW counts characters in its buffer length and in the returned length: 5 leaves
    // four characters, and the full length is again 26. SQLColAttributeW, in contrast, counts
    // bytes.
    EXPECT_EQ( SQLDescribeColW( mStmt, 1, sWide, 5, &sLength, NULL, NULL, NULL, NULL ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::u16string( (char16_t *)sWide ), u"A_RA" );
    EXPECT_EQ( sLength, 26 );

    SQLCHAR sText[8];
    EXPECT_EQ( SQLColAttribute( mStmt, 1, SQL_DESC_LABEL, sText, sizeof( sText ), &sLength, NULL ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "String data, right truncated : The buffer *CharacterAttributePtr was not large enough to return "
               "the entire string value, so the string value was truncated. The length of the untruncated string "
               "value is returned in *StringLengthPtr" );
}

// Runs a table of calls, each on a statement brought into a given state, and compares return code,
// SQLSTATE and message. Most are refusals; a few expect success to mark where the rule ends, such
// as reading SQL_DESC_COUNT from a statement that has no result.
TEST_F( FetchTest, RefusedCallsReportTheirStateAndText )
{
    // The calls in the table only need these as valid places to write to. They are declared before
    // the table because its lambdas refer to them, and they live until the table has been run.
    SQLCHAR     sBuffer[16];
    SQLLEN      sLength;
    SQLSMALLINT sCount;
    SQLLEN      sNumber;

    // The number is the statement state the call starts from: 1 nothing prepared, 2 prepared
    // without a result, 3 prepared with one, 4 executed without a result, 5 cursor open, 6 after
    // SQLFetch. The lambdas capture by reference, so mStmt is read when the call runs and not when
    // the table is built. A null SQLSTATE and message go with the calls that succeed.
    const std::vector<RefusedCall> sCases =
    {
        { "NumResultCols before prepare", 1, [&]{ return SQLNumResultCols( mStmt, &sCount ); }, SQL_ERROR, "HY010",
          "Function sequence error : The function was called prior to calling SQLPrepare or SQLExecDirect for the "
          "StatementHandle." },
        { "DescribeCol before prepare", 1,
          [&]{ return SQLDescribeCol( mStmt, 1, sBuffer, 16, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "HY010",
          "Function sequence error : The function was called prior to calling SQLPrepare, SQLExecute, or a catalog "
          "function on the statement handle." },
        { "DescribeCol without result", 2,
          [&]{ return SQLDescribeCol( mStmt, 1, sBuffer, 16, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "07005",
          "Prepared statement not a cursor-specification : The statement associated with the StatementHandle did "
          "not return a result set. There were no columns to describe." },
        { "DescribeCol executed without result", 4,
          [&]{ return SQLDescribeCol( mStmt, 1, sBuffer, 16, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "24000",
          "Invalid cursor state : No cursor was open on the StatementHandle." },
        { "DescribeCol column 0", 5,
          [&]{ return SQLDescribeCol( mStmt, 0, sBuffer, 16, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument ColumnNumber was less than 1." },
        { "DescribeCol column too big", 5,
          [&]{ return SQLDescribeCol( mStmt, 2, sBuffer, 16, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument ColumnNumber was greater than the number "
          "of columns in the result set." },
        { "DescribeCol negative buffer", 5,
          [&]{ return SQLDescribeCol( mStmt, 1, sBuffer, -1, NULL, NULL, NULL, NULL, NULL ); }, SQL_ERROR, "HY090",
          "Invalid string or buffer length : The value specified for the argument BufferLength was less than 0." },
        { "ColAttribute before prepare", 1,
          [&]{ return SQLColAttribute( mStmt, 1, SQL_DESC_TYPE, NULL, 0, NULL, &sNumber ); }, SQL_ERROR, "HY010",
          "Function sequence error : The function was called prior to calling SQLPrepare, SQLExecDirect, or a "
          "catalog function for the StatementHandle." },
        { "ColAttribute without result", 2,
          [&]{ return SQLColAttribute( mStmt, 1, SQL_DESC_TYPE, NULL, 0, NULL, &sNumber ); }, SQL_ERROR, "07005",
          "Prepared statement not a cursor-specification : The statement associated with the StatementHandle did "
          "not return a result set and FieldIdentifier was not SQL_DESC_COUNT. There were no columns to describe." },
        { "ColAttribute count without result", 2,
          [&]{ return SQLColAttribute( mStmt, 0, SQL_DESC_COUNT, NULL, 0, NULL, &sNumber ); }, SQL_SUCCESS,
          nullptr, nullptr },
        { "ColAttribute count without result past column 0", 2,
          [&]{ return SQLColAttribute( mStmt, 3, SQL_DESC_COUNT, NULL, 0, NULL, &sNumber ); }, SQL_SUCCESS,
          nullptr, nullptr },
        { "ColAttribute executed without result", 4,
          [&]{ return SQLColAttribute( mStmt, 1, SQL_DESC_TYPE, NULL, 0, NULL, &sNumber ); }, SQL_ERROR, "24000",
          "Invalid cursor state" },
        { "ColAttribute column too big", 5,
          [&]{ return SQLColAttribute( mStmt, 3, SQL_DESC_TYPE, NULL, 0, NULL, &sNumber ); }, SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument ColumnNumber was greater than the number "
          "of columns in the result set." },
        { "ColAttribute record 0", 5,
          [&]{ return SQLColAttribute( mStmt, 0, SQL_DESC_TYPE, NULL, 0, NULL, &sNumber ); }, SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument ColumnNumber was less than 1." },
        { "ColAttribute unknown field", 5,
          [&]{ return SQLColAttribute( mStmt, 1, SQL_DESC_DATETIME_INTERVAL_CODE, NULL, 0, NULL, &sNumber ); },
          SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument FieldIdentifier was not one of the "
          "defined values and was not an implementation-defined value." },
        { "ColAttribute negative text buffer", 5,
          [&]{ return SQLColAttribute( mStmt, 1, SQL_DESC_LABEL, sBuffer, -1, NULL, NULL ); }, SQL_ERROR, "HY090",
          "Invalid string or buffer length : *CharacterAttributePtr is a character string, and BufferLength was "
          "less than 0." },
        { "BindCol negative buffer", 1,
          [&]{ return SQLBindCol( mStmt, 1, SQL_C_CHAR, sBuffer, -1, &sLength ); }, SQL_ERROR, "HY090",
          "Invalid string or buffer length : The value specified for the argument BufferLength was less than 0." },
        { "BindCol GUID", 1, [&]{ return SQLBindCol( mStmt, 1, SQL_C_GUID, sBuffer, 16, &sLength ); }, SQL_ERROR,
          "HYC00",
          "Optional feature not implemented : The driver or data source does not support the conversion specified "
          "by the combination of the TargetType argument and the driver-specific SQL data type of the "
          "corresponding column." },
        { "BindCol type 3", 1, [&]{ return SQLBindCol( mStmt, 1, 3, sBuffer, 16, &sLength ); }, SQL_ERROR, "HY003",
          "Invalid application buffer type : The argument TargetType was neither a valid data type nor "
          "SQL_C_DEFAULT." },
        { "BindCol column 0", 1, [&]{ return SQLBindCol( mStmt, 0, SQL_C_CHAR, sBuffer, 16, &sLength ); },
          SQL_ERROR, "07009",
          "Invalid descriptor index : The value specified for the argument ColumnNumber was 0, and the "
          "SQL_ATTR_USE_BOOKMARKS statement attribute was SQL_UB_OFF." },
        { "Fetch before execute", 3, [&]{ return SQLFetch( mStmt ); }, SQL_ERROR, "HY010",
          "Function sequence error : The specified StatementHandle was not in an executed state. The function was "
          "called without first calling SQLExecDirect, SQLExecute or a catalog function." },
        { "Fetch without result", 4, [&]{ return SQLFetch( mStmt ); }, SQL_ERROR, "24000",
          "Invalid cursor state : The StatementHandle was in an executed state but no result set was associated "
          "with the StatementHandle." },
        { "FetchScroll forward only", 5, [&]{ return SQLFetchScroll( mStmt, SQL_FETCH_FIRST, 0 ); }, SQL_ERROR,
          "HY106",
          "Fetch type out of range : The value of the SQL_ATTR_CURSOR_TYPE statement attribute was "
          "SQL_CURSOR_FORWARD_ONLY, and the value of argument FetchOrientation was not SQL_FETCH_NEXT." },
        { "ExtendedFetch after Fetch", 6, [&]{ return SQLExtendedFetch( mStmt, SQL_FETCH_NEXT, 0, NULL, NULL ); },
          SQL_ERROR, "HY010",
          "Function sequence error : SQLFetch was called for the StatementHandle after SQLExtendedFetch was called "
          "and before SQLFreeStmt with the SQL_CLOSE option was called." },
    };

    CheckRefusedCalls( sCases );
}

// These calls touch the descriptors or the result description without fetching. The test holds the
// connection's lock itself and runs each call on a second thread, where it may finish only after
// the lock is released.
TEST_F( FetchTest, BindColSetDescRecAndNumResultColsWaitForTheApiLock )
{
    SQLCHAR  sBuffer[8];
    SQLLEN   sLength = 0;
    SQLHDESC sArd = SQL_NULL_HDESC;
    zlcDbc * sDbc = (zlcDbc *)mDbc;

    ASSERT_EQ( ExecDirect( "SELECT 'a' AS A" ), SQL_SUCCESS );
    // SQLSetDescRec works on a descriptor and not on the statement, so the application row
    // descriptor, the one SQLBindCol writes to, is fetched first.
    ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_APP_ROW_DESC, &sArd, 0, NULL ), SQL_SUCCESS );

    const std::vector<std::pair<const char *, std::function<SQLRETURN()>>> sCalls =
    {
        { "SQLBindCol", [&]{ return SQLBindCol( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sLength ); } },
        { "SQLSetDescRec", [&]{ return SQLSetDescRec( sArd, 1, SQL_C_CHAR, 0, sizeof( sBuffer ), 0, 0, sBuffer,
                                                      &sLength, &sLength ); } },
        { "SQLNumResultCols", [&]{ SQLSMALLINT sCount; return SQLNumResultCols( mStmt, &sCount ); } },
    };

    for( const auto & sCall : sCalls )
    {
        SCOPED_TRACE( sCall.first );
        // Atomic because this thread reads it while the other may be writing. The plain sReturn
        // needs no such care: it is read only after the join.
        std::atomic<bool> sDone( false );
        SQLRETURN         sReturn = SQL_ERROR;

        // Taken before the thread exists, so the call cannot get the lock first.
        zllAcquireLock( &sDbc->mApiLock );
        // Between this line and the join only EXPECT is used. An ASSERT would return from the test
        // with the thread still joinable, which ends the whole program, and with the lock still
        // held.
        std::thread sThread( [&]{ sReturn = sCall.second(); sDone = true; } );
        // Gives the other thread time to reach the lock. A call that did not wait would be
        // finished well within 50 milliseconds and would have set sDone.
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
        /* the call waits while another call holds the connection */
        EXPECT_FALSE( sDone.load() );
        // Must come before the join: the thread is waiting for this lock, and the other order
        // would block both for good.
        zllReleaseLock( &sDbc->mApiLock );
        sThread.join();
        EXPECT_TRUE( sDone.load() );
        EXPECT_EQ( sReturn, SQL_SUCCESS );
    }
}

// Walks a static, scrollable cursor over 20 rows, one row per fetch, with each step starting where
// the previous one ended. The turning points are the two positions outside the rows, before the
// first and after the last.
TEST_F( FetchTest, ScrollingPositionsFromTheStartTheEndOrTheCurrentRowset )
{
    SQLCHAR sNumber[8];

    // Success with info is accepted too, as the driver may adjust related attributes. Both
    // attributes have to be set before the execution opens the cursor.
    ASSERT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_STATIC, 0 ) ) )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE, (SQLPOINTER)SQL_SCROLLABLE, 0 ) ) )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( ExecDirect( NumberedRows( 20 ) ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sNumber, 8, NULL ), SQL_SUCCESS );

    struct Step
    {
        SQLSMALLINT mOrientation;
        SQLLEN      mOffset;
        SQLRETURN   mReturn;
        // The row number expected in the buffer; not looked at when the step ends in SQL_NO_DATA.
        int         mRow;
    };
    // The order is part of the test, so a step cannot be moved or dropped alone. Row 19 with a
    // relative -10 gives row 9; a relative 5 from before the first row gives row 5; an absolute -1
    // counts from the end and gives row 20. Going back from behind the end also lands on row 20,
    // not 19, since the position after the last row counts as a place of its own.
    const Step sSteps[] =
    {
        { SQL_FETCH_PRIOR, 0, SQL_NO_DATA, 0 },        /* before the first row it stays there */
        { SQL_FETCH_NEXT, 0, SQL_SUCCESS, 1 },
        { SQL_FETCH_ABSOLUTE, -1, SQL_SUCCESS, 20 },
        { SQL_FETCH_PRIOR, 0, SQL_SUCCESS, 19 },
        { SQL_FETCH_RELATIVE, -10, SQL_SUCCESS, 9 },
        { SQL_FETCH_FIRST, 0, SQL_SUCCESS, 1 },
        { SQL_FETCH_PRIOR, 0, SQL_NO_DATA, 0 },
        { SQL_FETCH_RELATIVE, 5, SQL_SUCCESS, 5 },
        { SQL_FETCH_LAST, 0, SQL_SUCCESS, 20 },
        { SQL_FETCH_NEXT, 0, SQL_NO_DATA, 0 },
        { SQL_FETCH_PRIOR, 0, SQL_SUCCESS, 20 },
        { SQL_FETCH_ABSOLUTE, 21, SQL_NO_DATA, 0 },
        { SQL_FETCH_ABSOLUTE, 3, SQL_SUCCESS, 3 },
    };

    for( const Step & sStep : sSteps )
    {
        SCOPED_TRACE( ::testing::Message() << sStep.mOrientation << " " << sStep.mOffset );
        // Cleared so that a fetch which reports success without writing the buffer is not taken
        // for the right row.
        sNumber[0] = '\0';
        EXPECT_EQ( SQLFetchScroll( mStmt, sStep.mOrientation, sStep.mOffset ), sStep.mReturn )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        if( sStep.mReturn == SQL_SUCCESS )
        {
            EXPECT_EQ( std::string( (char *)sNumber ), Padded( sStep.mRow ) );
        }
    }

    // Two refusals that differ: the bookmark orientation exists in ODBC but is answered as not
    // supported, while 99 is no orientation at all and is reported as out of range.
    EXPECT_EQ( SQLFetchScroll( mStmt, SQL_FETCH_BOOKMARK, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "IM001" );
    EXPECT_EQ( SQLFetchScroll( mStmt, 99, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Fetch type out of range : The value specified for the argument FetchOrientation was invalid." );
}

// The cursor came from SQLExecDirect, so closing it leaves nothing executed or prepared. The fetch
// is then out of sequence, HY010, and not a cursor error such as 24000.
TEST_F( FetchTest, FetchAfterCloseCursorIsRefused )
{
    ASSERT_EQ( ExecDirect( NumberedRows( 3 ) ), SQL_SUCCESS );
    ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
}

} // namespace

namespace
{

// Calls the driver's internal functions directly, with a real statement at hand because they take
// memory and settings from it. One test grows the buffer of a long value, the other converts
// column names between character sets.
class ConvertedNameTest : public ConnectedFixture
{
protected:
    // Has the same name as the function it calls, so the zltest qualifier is needed: inside the
    // class the plain name would find this member, which takes no argument.
    bool UseConversionLibraries()
    {
        return zltest::UseConversionLibraries( "libvellumbasecvtGB18030_64.so" );
    }
};

// Covers both outcomes of growing a long value's buffer. On failure the value must keep its old
// buffer, size and contents; on success it must get a larger one with the requested leading bytes
// carried over.
TEST_F( ConvertedNameTest, LongValueBufferThatCannotGrowStaysAsItWas )
{
    zlsStmt       * sStmt = (zlsStmt *)mStmt;
    stlErrorStack   sErrorStack;
    void          * sOld = NULL;
    dtlDataValue    sValue;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // Allocated from the statement's dynamic memory, the allocator to which the grown buffer is
    // given back at the end of the test.
    ASSERT_EQ( stlAllocDynamicMem( &sStmt->mDynamicMem, 64, &sOld, &sErrorStack ), STL_SUCCESS );
    // Five bytes, so the terminator goes with the text and the buffer can be compared as a string.
    memcpy( sOld, "kept", 5 );
    sValue.mType = DTL_TYPE_LONGVARCHAR;
    sValue.mBufferSize = 64;
    sValue.mValue = sOld;

    /* a length no buffer can have: refused, the old buffer untouched and still the value's */
    for( stlInt64 sLength : { (stlInt64)STL_INT32_MAX, (stlInt64)-5 } )
    {
        SCOPED_TRACE( sLength );
        sValue.mLength = sLength;
        EXPECT_EQ( zlcrReallocLongVaryingMem( NULL, &sValue, 4, sStmt, &sErrorStack ), STL_FAILURE );
        EXPECT_EQ( sValue.mValue, sOld );
        EXPECT_EQ( sValue.mBufferSize, 64 );
        EXPECT_STREQ( (char *)sValue.mValue, "kept" );
        // Empties the error stack, so the failure just recorded is not carried into the next call.
        STL_INIT_ERROR_STACK( &sErrorStack );
    }

    /* a longer value gets a new buffer of its length, with the bytes asked for kept */
    sValue.mLength = 9000;
    // Asks for five bytes to be kept, the terminator included; with the 4 used above, the string
    // comparison below would have no end to rely on.
    ASSERT_EQ( zlcrReallocLongVaryingMem( NULL, &sValue, 5, sStmt, &sErrorStack ), STL_SUCCESS );
    EXPECT_NE( sValue.mValue, nullptr );
    EXPECT_GE( sValue.mBufferSize, 9000 );
    EXPECT_STREQ( (char *)sValue.mValue, "kept" );
    // Writes the whole requested length, so a buffer smaller than its stated size has a chance to
    // show, for instance under a memory checker.
    memset( sValue.mValue, 'x', 9000 );
    EXPECT_EQ( stlFreeDynamicMem( &sStmt->mDynamicMem, sValue.mValue ), STL_SUCCESS );
}

// Passes names in a source character set through the driver's filling of a descriptor record and
// expects them in UTF-8. The text can grow on the way: the first two names take 4 bytes in their
// own set and 6 in UTF-8, so a result sized by the source length would lose characters. The third
// mixes ASCII with a two-byte character.
TEST_F( ConvertedNameTest, NamesConvertedBetweenSetsKeepEveryCharacter )
{
    struct Case
    {
        dtlCharacterSetID mSource;
        const char      * mName;       /* in the source set */
        const char      * mExpected;   /* in UTF-8 */
    };
    /* Python: '한글'.encode('cp949'), '中文'.encode('gb18030') */
    const Case sCases[] =
    {
        { DTL_UHC, "\xc7\xd1\xb1\xdb", "\xed\x95\x9c\xea\xb8\x80" },
        { DTL_GB18030, "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87" },
        { DTL_GB18030, "AB\xd6\xd0", "AB\xe4\xb8\xad" },
    };

    // Without the conversion libraries the test is skipped and not failed, so a build that leaves
    // them out still passes.
    if( UseConversionLibraries() == false )
    {
        GTEST_SKIP() << "the UHC and GB18030 conversion libraries are not built";
    }

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mExpected );
        zldDescRec    sRec;
        stlErrorStack sErrorStack;
        stlChar       sEmpty[1] = { '\0' };
        stlChar       sName[16];
        // Seven texts are handed over and only two of them, at positions 4 and 5, carry the name;
        // the checks below find it in mName and mLabel. The others share one empty string.
        stlChar     * sNames[7] = { sEmpty, sEmpty, sEmpty, sEmpty, sName, sName, sEmpty };

        STL_INIT_ERROR_STACK( &sErrorStack );
        // The record lives on the stack, so it is cleared first; otherwise a pointer the
        // conversion leaves alone would hold garbage, and the check for a null mCatalogName would
        // mean nothing.
        stlMemset( &sRec, 0, sizeof( sRec ) );
        strcpy( sName, sCase.mName );

        ASSERT_EQ( zlcdCovnertIRD( &sRec, sNames, SQL_VARCHAR, 10, 10, 40, sCase.mSource, DTL_UTF8,
                                   (zlsStmt *)mStmt, &sErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sRec.mName, sCase.mExpected );
        EXPECT_STREQ( sRec.mLabel, sCase.mExpected );
        EXPECT_EQ( sRec.mLength, 10 );
        // An empty text leaves its field null and allocates nothing, so there is nothing to free
        // for it.
        EXPECT_EQ( sRec.mCatalogName, nullptr );
        // The converted texts are separate heap copies owned by the record, and no descriptor
        // cleans up this one, so the test frees both itself.
        stlFreeHeap( sRec.mName );
        stlFreeHeap( sRec.mLabel );
    }
}

/* A peer that pads the first fetched value of every row to 300 bytes, past any short column's buffer. */
const char * gOverlongRules = R"({"statements": [
    {"match": "SELECT OVERLONG CHAR", "columns": [{"name": "A", "type": "CHAR", "precision": 5}], "rows": [["x"]]},
    {"match": "SELECT OVERLONG VARCHAR", "columns": [{"name": "A", "type": "VARCHAR", "precision": 20}],
     "rows": [["x"]]},
    {"match": "SELECT OVERLONG BINARY", "columns": [{"name": "A", "type": "BINARY", "precision": 4}],
     "rows": [["0102"]]},
    {"match": "SELECT OVERLONG VARBINARY", "columns": [{"name": "A", "type": "VARBINARY", "precision": 10}],
     "rows": [["0102"]]},
    {"match": "SELECT OVERLONG NUMBER", "columns": [{"name": "A", "type": "NUMBER", "precision": 10, "scale": 2}],
     "rows": [[1]]},
    {"match": "SELECT OVERLONG FLOAT", "columns": [{"name": "A", "type": "FLOAT"}], "rows": [[1]]}
]})";

// Runs against a peer started with a fault switch, once for each statement text given as
// parameter. The scripted values themselves are short and valid; the excess length comes from the
// fault, so only the length distinguishes these results from ordinary ones.
class OverlongValueTest : public StmtPeerTest, public testing::WithParamInterface<const char *>
{
protected:
    std::string Rules() override { return gOverlongRules; }
    std::vector<std::string> PeerArgs() override { return { "--fault", "malformed=long-value" }; }
};

// The driver has to notice that the length sent exceeds what the column's description allows and
// report a broken connection protocol, instead of copying the value or ending the process.
TEST_P( OverlongValueTest, ValueLongerThanItsColumnIsAProtocolErrorNotAnAbort )
{
    SQLRETURN sRet = ExecDirect( GetParam() );

    // The first rows may come with the execution or with the first fetch, so the error may surface
    // in either call. The fetch is tried only if the execution succeeded, which keeps the records
    // of a failed execution for the check below.
    if( SQL_SUCCEEDED( sRet ) )
    {
        sRet = SQLFetch( mStmt );
    }
    // No column is bound, so the error cannot come from a conversion into an application buffer;
    // it has to arise when the row is taken in.
    EXPECT_EQ( sRet, SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
}

// Each text must match an entry of gOverlongRules, which gives it the column type under test. The
// list covers character, binary and numeric types, fixed as well as varying.
INSTANTIATE_TEST_SUITE_P( ShortColumnTypes, OverlongValueTest,
                          testing::Values( "SELECT OVERLONG CHAR", "SELECT OVERLONG VARCHAR", "SELECT OVERLONG BINARY",
                                           "SELECT OVERLONG VARBINARY", "SELECT OVERLONG NUMBER",
                                           "SELECT OVERLONG FLOAT" ) );

} // namespace
