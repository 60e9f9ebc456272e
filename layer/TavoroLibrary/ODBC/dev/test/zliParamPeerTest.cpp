/*
 * zliParamPeerTest.cpp: parameters against the test peer, in both byte
 * orders and with 64-byte packets: the BindType, BindData and
 * GetOutBindData commands an execution writes, output values in the
 * application's buffers, and describing parameters.
 */
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zlcc.h>

using namespace zltest;

namespace
{

// Binds parameters of many C and SQL types, runs statements against the test peer, and checks both
// what the application gets back and which commands the driver wrote. The fixture fills table T
// with one row and leaves N empty; tests with other needs create their own tables. Most tests bind
// buffers by address, execute, then compare statuses, diagnostics and stored values, often through
// a second statement so that the first keeps its bindings. Tests of the traffic take LogSize() as
// a mark and look at the commands after it, or count commands over the whole log. Numeric and text
// conversions are judged against Python or the C library. Helpers outside the class build values
// and read whole columns.
class ParamPeerTest : public StmtPeerTest, public ::testing::WithParamInterface<PeerWire>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        // The peer is started with the byte order and packet size of the suite parameter, so a
        // value that survives only one byte order or only an unsplit packet fails in some
        // instance.
        return { "--byte-order", GetParam().mByteOrder, "--packet-size", GetParam().mPacketSize };
    }

    void SetUp() override
    {
        StmtPeerTest::SetUp();
        // T has one row with an integer, a text shorter than its column, a double that is exact in
        // binary, and a NULL, so one SELECT INTO can cover all four kinds of output. N stays empty
        // for inserts.
        ASSERT_EQ( ExecDirect( "CREATE TABLE T (A INTEGER, B VARCHAR(10), C DOUBLE, D VARCHAR(10))" ), SQL_NO_DATA );
        ASSERT_EQ( ExecDirect( "INSERT INTO T VALUES (7, 'abc', 2.5, NULL)" ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "CREATE TABLE N (A INTEGER, B INTEGER, C INTEGER)" ), SQL_NO_DATA );
    }

    // Counts over the whole log and not from a mark. Tests may expect absolute numbers of BindType
    // and the like because the statements of SetUp bind no parameter.
    size_t Count( const std::string & aName )
    {
        std::vector<std::string> sNames = Names();

        return (size_t)std::count( sNames.begin(), sNames.end(), aName );
    }

    /* Runs the insert of a DOUBLE or REAL value whose parameters are bound: refused with aState (when not
     * empty), or taken; false when it did not go as expected or was refused. */
    bool InsertApproximate( const std::string & aInsert, const char * aState )
    {
        // An expected refusal also returns false, since there is no row to read back. Callers skip
        // the rest of the case on false without having to know why.
        if( aState[0] != '\0' )
        {
            EXPECT_EQ( ExecDirect( aInsert ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), aState );
            return false;
        }
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // added by hand and reported through the result.
        if( ExecDirect( aInsert ) != SQL_SUCCESS )
        {
            /* the other cases still run */
            ADD_FAILURE() << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << " " << FirstMessage( SQL_HANDLE_STMT, mStmt );
            return false;
        }
        return true;
    }

    /* Reads back the row aKey's R (aIsReal) or D column of F into the float or the double. */
    void ReadApproximate( SQLINTEGER aKey, bool aIsReal, SQLDOUBLE * aDouble, SQLREAL * aReal )
    {
        // The bindings made here point at this variable and at the aKey argument, both gone once
        // the method returns. The caller must therefore drop or replace the parameters before it
        // executes again, which both callers do at the top of their loop.
        SQLLEN sOutInd = 0;

        // The insert bound the key as parameter 1 and the value as parameter 2. Here the output
        // comes first and the key second, so the old bindings are dropped before the new ones are
        // made.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        if( aIsReal )
        {
            ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_FLOAT, SQL_REAL, 0, 0, aReal, 0,
                                         &sOutInd ), SQL_SUCCESS );
        }
        else
        {
            ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, aDouble, 0,
                                         &sOutInd ), SQL_SUCCESS );
        }
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &aKey, 0, NULL ),
                   SQL_SUCCESS );
        // The marker after INTO is number 1 and the one in the WHERE clause is number 2, in the
        // order of the text. Only the column letter depends on the type.
        ASSERT_EQ( ExecDirect( std::string( "SELECT " ) + ( aIsReal ? "R" : "D" ) + " INTO ? FROM F WHERE K = ?" ),
                   SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    }
};

// Four output parameters of different types are filled by one row. Besides the values, the test
// pins what NULL leaves alone, how a CHAR is padded, and that outputs alone send no BindData.
TEST_P( ParamPeerTest, SelectIntoFillsOutputBuffersAndPadsChar )
{
    SQLINTEGER sA = 0;
    SQLCHAR    sB[16];
    SQLDOUBLE  sC = 0;
    SQLCHAR    sD[16] = "untouched";
    SQLLEN     sIndA = 0;
    SQLLEN     sIndB = 0;
    SQLLEN     sIndC = 0;
    SQLLEN     sIndD = 0;

    // The buffer is filled with a letter so that a missing terminator would show: the text would
    // run on into the z's.
    std::memset( sB, 'z', sizeof( sB ) );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, sB, sizeof( sB ), &sIndB ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sC, 0, &sIndC ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 4, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, sD, sizeof( sD ),
                                 &sIndD ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( "SELECT A, B, C, D INTO ?, ?, ?, ? FROM T" ), SQL_SUCCESS )
        << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    EXPECT_EQ( sA, 7 );
    EXPECT_EQ( std::string( (char *)sB ), "abc     " );
    // The indicator counts the padded length, 8, and not the terminator. The column holds only
    // "abc", so five blanks were added.
    EXPECT_EQ( sIndB, 8 );
    EXPECT_EQ( sC, 2.5 );
    EXPECT_EQ( sIndD, SQL_NULL_DATA );
    // For NULL only the indicator is written; the buffer keeps the text it had before the call.
    EXPECT_STREQ( (char *)sD, "untouched" );

    std::vector<std::string> sNames = NamesSince( sBefore );
    // The types of all four parameters go out before anything else of the execution. For each
    // output one GetOutBindData follows, and with no input there is no BindData.
    EXPECT_EQ( std::vector<std::string>( sNames.begin(), sNames.begin() + 4 ),
               std::vector<std::string>( 4, "BindType" ) );
    EXPECT_EQ( Count( "GetOutBindData" ), 4u );
    EXPECT_EQ( Count( "BindData" ), 0u );
    /* a CHAR output goes to the server as a VARCHAR of the largest size */
    EXPECT_EQ( Accounts( "BindType" )[1], "param=2 io=4 type=10 arg1=4000 arg2=-2147483648 unit=1 interval=0" );
}

// Types are sent once and values are fetched every time: the test counts both commands over two
// executions of one prepared statement.
TEST_P( ParamPeerTest, PreparedSelectIntoReadsOutputsAtEachExecute )
{
    SQLINTEGER sA = 0;
    SQLLEN     sIndA = 0;

    ASSERT_EQ( Prepare( "SELECT A INTO ? FROM T" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sA, 7 );
    // The binding was made after SQLPrepare, so the type goes out with the first execution.
    EXPECT_EQ( Count( "BindType" ), 1u );

    /* the same binding again, and an unchanged execution: no BindType goes out */
    sA = 0;
    // sA was set back to 0, so the 7 expected below must come from the second execution. Binding
    // the same type, size and buffer again must not mark the type as changed.
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sA, 7 );
    EXPECT_EQ( Count( "BindType" ), 1u );
    // One output in two executions gives two reads, while the number of types stays at one.
    EXPECT_EQ( Count( "GetOutBindData" ), 2u );
}

// A NULL can only be reported through an indicator. With none bound the execution fails with
// 22002, and the buffer isn't touched either.
TEST_P( ParamPeerTest, NullOutputWithoutIndicatorIsAnError )
{
    SQLCHAR sD[16] = "untouched";

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, sD, sizeof( sD ), NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT D INTO ? FROM T" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22002" );
    EXPECT_STREQ( (char *)sD, "untouched" );
}

// When SELECT INTO finds no row the call answers SQL_NO_DATA and the output value stays as it was.
// The test starts from -3 so that a written 0 would be noticed. It doesn't pin what the indicator
// holds afterwards.
TEST_P( ParamPeerTest, SelectIntoWithoutRowLeavesOutputs )
{
    SQLINTEGER sA = -3;
    SQLLEN     sIndA = 99;

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sA, 0, &sIndA ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "SELECT A INTO ? FROM T WHERE A = 8" ), SQL_NO_DATA );
    EXPECT_EQ( sA, -3 );
}

// One statement mixes an input, an output and an input-output parameter. Input values travel in
// one BindData, and the two parameters with an output side are each read back afterwards.
TEST_P( ParamPeerTest, InputOutputAndInOutSendThreeSectionsAndTwoGetOuts )
{
    SQLINTEGER sValues[3] = { 0, 0, 0 };
    // The output's indicator starts at 0, so finding SQL_NULL_DATA in it later proves that the
    // driver wrote it. The two inputs are NULL from the start.
    SQLLEN     sInd[3] = { SQL_NULL_DATA, 0, SQL_NULL_DATA };

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[0], 0,
                                 &sInd[0] ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[1], 0,
                                 &sInd[1] ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sValues[2], 0,
                                 &sInd[2] ), SQL_SUCCESS );

    size_t sBefore = LogSize();
    ASSERT_EQ( ExecDirect( "INSERT INTO N VALUES (?, ?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The whole exchange is pinned in order: a type per parameter, one BindData, the statement,
    // then one read for each of parameters 2 and 3. A new command anywhere in this path makes the
    // test fail.
    EXPECT_EQ( NamesSince( sBefore ),
               ( std::vector<std::string>{ "BindType", "BindType", "BindType", "BindData", "ExecDirect",
                                           "GetOutBindData", "GetOutBindData", "NumParams", "TargetTypeWithName",
                                           "Fetch", "Transaction" } ) );
    // The dash stands in the place of parameter 2: as a pure output it sends no value, yet it
    // still counts among the three parameters.
    EXPECT_EQ( Accounts( "BindData" ).back(), "params=3 rows=1 types=2,-,2" );
    EXPECT_EQ( sInd[1], SQL_NULL_DATA );
    EXPECT_EQ( sInd[2], SQL_NULL_DATA );
    // The output parameter sat in the VALUES list too, and its column was stored as NULL.
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM N WHERE A IS NULL AND B IS NULL AND C IS NULL" ), "1" );
}

// Types already sent are reused while the array size stays the same. A new size makes the driver
// send all of them again, even though no parameter was bound anew.
TEST_P( ParamPeerTest, ANewArraySizeSendsEveryTypeAgain )
{
    SQLINTEGER   sValues[2] = { 0, 0 };
    SQLLEN       sInd[2] = { SQL_NULL_DATA, SQL_NULL_DATA };
    // 9 is none of the ODBC parameter statuses, so a status the driver didn't write stays visible.
    SQLUSMALLINT sStatus[2] = { 9, 9 };

    ASSERT_EQ( Prepare( "INSERT INTO N (A, B) VALUES (?, ?)" ), SQL_SUCCESS );
    // Both parameters share one buffer and one indicator array, which is possible because every
    // value is NULL and nothing is written to them.
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0, sInd ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sValues, 0, sInd ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Two executions, two parameters: each type went out once, with the first execution.
    EXPECT_EQ( Count( "BindType" ), 2u );

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // Two more BindType commands, one per parameter, came with the larger array.
    EXPECT_EQ( Count( "BindType" ), 4u );
    EXPECT_EQ( sStatus[0], SQL_PARAM_SUCCESS );
    EXPECT_EQ( sStatus[1], SQL_PARAM_SUCCESS );
    // The executions stored 1, 1 and 2 rows.
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM N" ), "4" );
}

// Covers both functions before a statement is prepared, after it, with null output pointers, and
// with parameter numbers outside the range. Log marks show which answers come from the driver
// alone.
TEST_P( ParamPeerTest, NumParamsAndDescribeParamAnswerWithoutAnExchange )
{
    SQLSMALLINT sCount = -1;
    SQLSMALLINT sType = 0;
    SQLULEN     sSize = 0;
    SQLSMALLINT sDigits = -1;
    SQLSMALLINT sNullable = -1;

    // The fixture has already run statements, so a fresh, unprepared statement is needed to see
    // the sequence errors.
    FreshStatementInState( 1 );
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Function sequence error : The function was called prior to calling SQLPrepare or SQLExecDirect for the "
               "StatementHandle." );
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );

    ASSERT_EQ( Prepare( "INSERT INTO N (A, B) VALUES (?, ?)" ), SQL_SUCCESS );
    // The mark is taken after Prepare. All successful calls up to the next log check must leave
    // the log as it is, so the count is already known by then.
    size_t sBefore = LogSize();
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    EXPECT_EQ( SQLNumParams( mStmt, NULL ), SQL_SUCCESS );

    ASSERT_EQ( SQLDescribeParam( mStmt, 2, &sType, &sSize, &sDigits, &sNullable ), SQL_SUCCESS );
    // The column is an INTEGER, yet the answer is a VARCHAR of 4000: the description doesn't
    // depend on the statement's columns, which is why it needs no exchange.
    EXPECT_EQ( sType, SQL_VARCHAR );
    EXPECT_EQ( sSize, 4000u );
    EXPECT_EQ( sDigits, 0 );
    EXPECT_EQ( sNullable, SQL_NULLABLE );
    // Each output pointer is optional, and leaving out all of them is no error.
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, NULL, NULL, NULL, NULL ), SQL_SUCCESS );
    EXPECT_EQ( LogSize(), sBefore );

    // The statement has two markers, so 3 is too high and 0 too low. The two cases have different
    // messages, and each is pinned.
    EXPECT_EQ( SQLDescribeParam( mStmt, 3, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid descriptor index : The value specified for the argument ParameterNumber was greater than the "
               "number of parameters in the associated SQL statement." );
    EXPECT_EQ( SQLDescribeParam( mStmt, 0, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid descriptor index : The value specified for the argument ParameterNumber is less than 1." );

    ( (zlsStmt *)mStmt )->mDbc->mEnableDescribeParam = 0;
    // The switch was cleared directly in the connection struct. With it off, the function reports
    // IM001 even for a parameter number that worked a moment ago.
    EXPECT_EQ( SQLDescribeParam( mStmt, 1, &sType, &sSize, &sDigits, &sNullable ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "IM001" );

    /* an unknown count is asked of the server once */
    ( (zlsStmt *)mStmt )->mParamCount = -1;
    EXPECT_EQ( SQLNumParams( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    // The list covers everything since Prepare, so this one command is all that both functions
    // cost in the whole test.
    EXPECT_EQ( NamesSince( sBefore ), std::vector<std::string>{ "NumParams" } );
}

// Runs one array three times. First each row stands alone and a duplicate key fails only its own
// row. Then the array is atomic with the same duplicate, and at last it is atomic with the
// duplicate removed.
TEST_P( ParamPeerTest, ArrayRowsFailAloneUnlessTheArrayIsAtomic )
{
    SQLINTEGER   sKeys[3] = { 1, 2, 3 };
    SQLCHAR      sTexts[3][8] = { "one", "two", "three" };
    SQLLEN       sTextInd[3] = { SQL_NTS, SQL_NTS, SQL_NTS };
    SQLUSMALLINT sStatus[3] = { 9, 9, 9 };
    SQLULEN      sProcessed = 0;

    ASSERT_EQ( ExecDirect( "CREATE TABLE U (K INTEGER PRIMARY KEY, V VARCHAR(8))" ), SQL_NO_DATA );
    // Key 2 is taken beforehand, so the second of the three rows breaks the primary key.
    ASSERT_EQ( ExecDirect( "INSERT INTO U VALUES (2, 'old')" ), SQL_SUCCESS );

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sKeys, 0, NULL ),
               SQL_SUCCESS );
    // The buffer length of 8 is also the step from one text to the next, so it must equal the row
    // size of sTexts.
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, sTexts, 8, sTextInd ),
               SQL_SUCCESS );

    // One failed row among good ones makes the call a success with information, not an error. The
    // row arrays tell which one it was.
    EXPECT_EQ( ExecDirect( "INSERT INTO U VALUES (?, ?)" ), SQL_SUCCESS_WITH_INFO )
        << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sStatus[0], SQL_PARAM_SUCCESS );
    EXPECT_EQ( sStatus[1], SQL_PARAM_ERROR );
    EXPECT_EQ( sStatus[2], SQL_PARAM_SUCCESS );
    // The failed row counts as processed too, so this is the full array size.
    EXPECT_EQ( sProcessed, 3u );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "23000" );
    SQLLEN sRowNumber = 0;
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_ROW_NUMBER, &sRowNumber, 0, NULL ), SQL_SUCCESS );
    // Row numbers in diagnostics count from 1, so status index 1 corresponds to row 2.
    EXPECT_EQ( sRowNumber, 2 );
    EXPECT_EQ( Scalar( "SELECT GROUP_CONCAT(K || V, ',') FROM (SELECT * FROM U ORDER BY K)" ), "1one,2old,3three" );

    /* atomic: the rows go in one BindData, and one failing row applies none */
    ASSERT_EQ( ExecDirect( "DELETE FROM U WHERE K <> 2" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
               SQL_SUCCESS );
    size_t sBefore = LogSize();
    // With the same duplicate, atomic execution turns the whole call into an error, and only the
    // row that was there before remains.
    EXPECT_EQ( ExecDirect( "INSERT INTO U VALUES (?, ?)" ), SQL_ERROR );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM U" ), "1" );
    std::vector<std::string> sNames = NamesSince( sBefore );
    EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "BindData" ), 1 );
    // All three rows travel in a single BindData; the number of rows in its account shows that
    // they weren't split.
    EXPECT_EQ( Accounts( "BindData" ).back(), "params=2 rows=3 types=2,10" );

    // Changing the key in the bound buffer is enough, with no new binding. The text at the same
    // index is still "two", so the new row reads "4two".
    sKeys[1] = 4;
    EXPECT_EQ( ExecDirect( "INSERT INTO U VALUES (?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Scalar( "SELECT GROUP_CONCAT(K || V, ',') FROM (SELECT * FROM U ORDER BY K)" ), "1one,2old,3three,4two" );
}

/*
 * A call whose every row fails its conversion executes nothing: in
 * autocommit no commit follows its parameter types (a Transaction stands
 * alone unless it closes an execution), whether the types go out with it
 * or were sent before, and nothing is stored.
 */
TEST_P( ParamPeerTest, ACallWhoseEveryRowFailsItsConversionCommitsNothing )
{
    // Neither text is a number, so both rows fail their conversion to INTEGER and no row is left
    // to execute.
    SQLCHAR sTexts[2][4] = { "x", "y" };
    SQLLEN  sInd[2] = { SQL_NTS, SQL_NTS };

    ASSERT_EQ( ExecDirect( "CREATE TABLE CF (A INTEGER)" ), SQL_NO_DATA );
    // The direct and the prepared way are both tried, since an execution is built differently in
    // each.
    for( bool sPrepared : { false, true } )
    {
        SCOPED_TRACE( sPrepared ? "prepared" : "executed directly" );
        if( sPrepared )
        {
            ASSERT_EQ( Prepare( "INSERT INTO CF VALUES (?)" ), SQL_SUCCESS );
        }
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, sTexts, 4, sInd ),
                   SQL_SUCCESS );
        /* the first call sends the parameter types, the second finds them sent */
        for( int sCall = 0; sCall < 2; sCall++ )
        {
            size_t sBefore = LogSize();
            EXPECT_EQ( sPrepared ? SQLExecute( mStmt ) : ExecDirect( "INSERT INTO CF VALUES (?)" ), SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22018" );
            std::vector<std::string> sNames = NamesSince( sBefore );
            // A Transaction here would be a commit with no execution before it.
            EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "Transaction" ), 0 ) << sCall;
            // The types do go out with the first call although all its rows fail, and the second
            // call must know that and not repeat them.
            EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "BindType" ), sCall == 0 ? 1 : 0 ) << sCall;
        }
        // Dropping the parameters also makes the driver forget which types it sent, so the
        // prepared round again expects one BindType in its first call.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    }
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM CF" ), "0" );
}

/*
 * A large array, atomic or in messages of many rows, stores every row, and
 * the room it took for the answers it was owed is not kept by the
 * connection after it: the next array runs in a queue grown again.
 */
TEST_P( ParamPeerTest, LargeArraysStoreEveryRowAndLeaveNoLargeQueueBehind )
{
    const SQLULEN           sRows = 2500;
    std::vector<SQLINTEGER> sKeys( sRows );
    // The queue belongs to the connection and not to the statement, so room left over by one array
    // would stay for every later statement. The pointer is good for the whole test because the
    // queue is a member of the connection struct.
    const zlcOwedQueue    * sQueue = &( (zlcDbc *)mDbc )->mOwed;

    ASSERT_EQ( ExecDirect( "CREATE TABLE U (K INTEGER)" ), SQL_NO_DATA );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)sRows, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sKeys.data(), 0, NULL ),
               SQL_SUCCESS );
    // The third round repeats the first one after an atomic array, so the queue has to grow again
    // from the size it was cut back to.
    for( SQLULEN sAtomic : { (SQLULEN)SQL_ATOMIC_EXECUTION_OFF, (SQLULEN)SQL_ATOMIC_EXECUTION_ON,
                             (SQLULEN)SQL_ATOMIC_EXECUTION_OFF } )
    {
        SCOPED_TRACE( sAtomic == SQL_ATOMIC_EXECUTION_ON ? "atomic" : "in messages" );
        for( SQLULEN i = 0; i < sRows; i++ )
        {
            sKeys[i] = (SQLINTEGER)( i + 1 );
        }
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)sAtomic, 0 ), SQL_SUCCESS );
        EXPECT_EQ( ExecDirect( "INSERT INTO U VALUES (?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // The count alone would miss a row that was sent twice while another was lost, so the sum
        // is checked as well: 2500 keys add up to 3126250.
        EXPECT_EQ( Scalar( "SELECT COUNT(*) || ' ' || SUM(K) FROM U" ),
                   std::to_string( sRows ) + " " + std::to_string( sRows * ( sRows + 1 ) / 2 ) );
        // Checked after each round, once the answers have been read. The capacity may be anything
        // up to the limit the driver keeps.
        EXPECT_LE( sQueue->mCapacity, ZLCC_OWED_KEPT );
        // The table is emptied so that the next round again counts from zero. The text has no
        // marker, so the bound array plays no part in it.
        ASSERT_EQ( ExecDirect( "DELETE FROM U" ), SQL_SUCCESS );
    }
}

/*
 * An atomic array stopped by a row that does not convert sends nothing of
 * the execution: the connection's next message carries only what was
 * queued before it and that call's own commands, rows not run say
 * SQL_PARAM_UNUSED, and the processed count ends at the failing row.
 */
TEST_P( ParamPeerTest, AtomicArrayStoppedByAConversionWritesNothingForTheNextCall )
{
    // The two ways of execution share all expectations except the diagnostic records, which the
    // loop chooses by mPrepared.
    struct Case
    {
        const char * mName;
        bool         mPrepared;
    };
    const Case sCases[] = { { "direct", false }, { "prepared", true } };

    ASSERT_EQ( ExecDirect( "CREATE TABLE U (K INTEGER)" ), SQL_NO_DATA );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // Only the third text is no number. Two rows convert before it and one is never reached,
        // which gives the status array three different places to check.
        SQLCHAR      sKeys[4][8] = { "1", "2", "x3", "4" };
        SQLLEN       sInd[4] = { SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS };
        SQLUSMALLINT sStatus[4] = { 9, 9, 9, 9 };
        SQLULEN      sProcessed = 0;
        SQLHSTMT     sCursor = SQL_NULL_HSTMT;

        // Each case starts on a new statement, so no attribute, binding or sent type of the case
        // before it takes part.
        FreshStatementInState( 1 );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, sKeys, 8, sInd ),
                   SQL_SUCCESS );
        if( sCase.mPrepared == true )
        {
            ASSERT_EQ( Prepare( "INSERT INTO U VALUES (?)" ), SQL_SUCCESS );
        }

        /* a close queued on another statement waits for the next message */
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sCursor ), SQL_SUCCESS );
        // One row is fetched at a time from a result of two, so the cursor is still open on the
        // server after the fetch, and closing it needs a command.
        ASSERT_EQ( SQLSetStmtAttr( sCursor, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"SELECT 'a' AS X UNION ALL SELECT 'b'", SQL_NTS ), SQL_SUCCESS );
        ASSERT_EQ( SQLFetch( sCursor ), SQL_SUCCESS );
        ASSERT_EQ( SQLCloseCursor( sCursor ), SQL_SUCCESS );

        // The mark comes after SQLCloseCursor. The queued close isn't in the log yet, and it must
        // show up only with the next message.
        size_t sBefore = LogSize();
        EXPECT_EQ( sCase.mPrepared ? SQLExecute( mStmt ) : ExecDirect( "INSERT INTO U VALUES (?)" ), SQL_ERROR );
        /* the call's failure, which belongs to no row, comes before the row's records the prepared road keeps */
        std::vector<std::string> sStates;
        for( const DiagRecord & sRecord : GetDiagRecords( SQL_HANDLE_STMT, mStmt ) )
        {
            sStates.push_back( sRecord.mSqlState + "/" + std::to_string( sRecord.mNative ) );
        }
        // At most two records are kept and a shorter list isn't padded. The direct case must
        // therefore have exactly one record, while the prepared case may have more after its
        // second.
        sStates.resize( std::min<size_t>( sStates.size(), 2 ) );
        EXPECT_EQ( sStates, ( sCase.mPrepared ? std::vector<std::string>{ "HY000/19041", "22018/19034" }
                                              : std::vector<std::string>{ "HY000/19041" } ) );
        EXPECT_EQ( LogSize(), sBefore ) << "nothing of it was sent";
        // Rows 1 and 2 converted well but are still unused, because atomic execution never ran
        // them. Only the row that stopped the array is an error.
        EXPECT_EQ( std::vector<SQLUSMALLINT>( sStatus, sStatus + 4 ),
                   ( std::vector<SQLUSMALLINT>{ SQL_PARAM_UNUSED, SQL_PARAM_UNUSED, SQL_PARAM_ERROR, SQL_PARAM_UNUSED } ) );
        // The processed count includes the failing row: 3 of 4.
        EXPECT_EQ( sProcessed, 3u );

        /* the next call on any statement reads its own answers: the queued close's, then its own */
        EXPECT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"SELECT COUNT(*) FROM U", SQL_NTS ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, sCursor );
        std::vector<std::string> sNames = NamesSince( sBefore );
        ASSERT_FALSE( sNames.empty() );
        // The close that was waiting leads the next message. A BindType after it would be a
        // leftover of the failed array, so none may appear.
        EXPECT_EQ( sNames.front(), "CloseCursor" );
        EXPECT_EQ( std::count( sNames.begin(), sNames.end(), "BindType" ), 0 );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCursor ), SQL_SUCCESS );
        EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM U" ), "0" );
        // Had the driver owed or expected an answer too many, the connection would have lost step;
        // the flag shows that it did not.
        EXPECT_EQ( ( (zlcDbc *)mDbc )->mBroken, STL_FALSE );

        /* the rows mended, the same array runs whole */
        sKeys[2][0] = '3';
        sKeys[2][1] = '\0';
        EXPECT_EQ( sCase.mPrepared ? SQLExecute( mStmt ) : ExecDirect( "INSERT INTO U VALUES (?)" ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( Scalar( "SELECT GROUP_CONCAT(K, ',') FROM (SELECT K FROM U ORDER BY K)" ), "1,2,3,4" );
        // The table is emptied through another handle, so the statement under test isn't reused
        // for it. The next case then starts with no rows.
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sCursor ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sCursor, (SQLCHAR *)"DELETE FROM U", SQL_NTS ), SQL_SUCCESS );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sCursor ), SQL_SUCCESS );
    }
}

/*
 * A parameter rebound between VARCHAR and LONG VARCHAR still holds the
 * values of its last execution until the next one: a new array size under
 * atomic execution gives back the long ones among them, and only those.
 */
TEST_P( ParamPeerTest, ArraySizeChangeAfterARebindFreesOnlyTheLongValuesHeld )
{
    // Both directions are needed: either the values held are long and the new binding isn't, or
    // the other way round. Going by the new type would free too much in one case and too little in
    // the other.
    struct Case
    {
        const char * mName;
        SQLSMALLINT  mFirst;
        SQLSMALLINT  mThen;
    };
    const Case sCases[] = {
        { "VARCHAR then LONG VARCHAR", SQL_VARCHAR, SQL_LONGVARCHAR },
        { "LONG VARCHAR then VARCHAR", SQL_LONGVARCHAR, SQL_VARCHAR },
    };
    SQLCHAR sTexts[2][8] = { "one", "two" };
    SQLLEN  sInd[2] = { SQL_NTS, SQL_NTS };

    // Set once before the loop, because the statement and its attributes are kept through both
    // cases.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
               SQL_SUCCESS );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // Back to one row at the start of each case, so the later step to 2 is a real change of
        // size in both.
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, sCase.mFirst, 8, 0, sTexts, 8, sInd ),
                   SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "INSERT INTO T (B) VALUES (?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

        // The type changes here while the value of the execution before is still held under the
        // old type.
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, sCase.mThen, 8, 0, sTexts, 8, sInd ),
                   SQL_SUCCESS );
        // This is the step the test is for: the value buffers are remade for two rows, and what is
        // freed must follow the type the values were stored under.
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( ExecDirect( "INSERT INTO T (B) VALUES (?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    }
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    // Each case stores "one" and then "one", "two". The filter on A leaves out the fixture's own
    // row, whose B is also filled.
    EXPECT_EQ( Scalar( "SELECT GROUP_CONCAT(B, ',') FROM (SELECT B FROM T WHERE A IS NULL ORDER BY ROWID)" ),
               "one,one,two,one,one,two" );
}

// Sends 2500 prepared rows in one call and checks how the commands are marked and counted, not how
// they are split into messages.
TEST_P( ParamPeerTest, LongArraysGoOutInMessagesOfAThousandRows )
{
    std::vector<SQLINTEGER> sKeys( 2500 );

    for( size_t i = 0; i < sKeys.size(); i++ )
    {
        sKeys[i] = (SQLINTEGER)i;
    }
    ASSERT_EQ( Prepare( "INSERT INTO N (A) VALUES (?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2500, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sKeys.data(), 0, NULL ),
               SQL_SUCCESS );
    size_t sBefore = LogSize();
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    /* only the call's first Execute carries first=1, whatever message carries the rows after it */
    std::vector<size_t> sRuns;
    // Every account with first=1 opens a new group and each account adds one to the current group.
    // A single group of 2500 therefore means that the mark was on the very first command only.
    for( const std::string & sAccount : Accounts( "Execute" ) )
    {
        if( sAccount == "first=1" )
        {
            sRuns.push_back( 0 );
        }
        // Without this stop, an account list that didn't begin with first=1 would read the last
        // element of an empty vector.
        ASSERT_FALSE( sRuns.empty() );
        sRuns.back()++;
    }
    EXPECT_EQ( sRuns, ( std::vector<size_t>{ 2500 } ) );
    // Two commands for each row and two more for the whole call, 5002 together. Sending a type per
    // row or a commit per message would change the sum.
    EXPECT_EQ( LogSize() - sBefore, 1u + 2500u * 2u + 1u );
    // The keys run from 0 to 2499, which add up to 3123750.
    EXPECT_EQ( Scalar( "SELECT COUNT(*) || ':' || SUM(A) FROM N" ), "2500:3123750" );
}

/*
 * Row-wise bound rows behind a bind offset, with NULLs, a length on a
 * fixed-size value, a row the application ignores, a value the server
 * cannot hold in the middle, and a column given at execution: what the
 * server keeps is, bit for bit, what the application bound.
 */
TEST_P( ParamPeerTest, RowWiseArraysArriveAsBoundAroundIgnoredFailingAndAtExecutionValues )
{
    struct Row
    {
        // Values and indicators alternate in one struct, so its size is the step from row to row
        // for all of them. Only mK has no indicator.
        SQLINTEGER mK;
        SQLINTEGER mA;
        SQLLEN     mAInd;
        SQLDOUBLE  mC;
        SQLLEN     mCInd;
        SQLCHAR    mD[11];
        SQLLEN     mDInd;
        SQLINTEGER mE;
        SQLLEN     mEInd;
    };
    /* one row before the array: the bind offset skips it */
    Row sRows[7] = {
        { -99, -99, 0, -99.0, 0, "1999-09-09", SQL_NTS, 0, 0 },
        { 1, INT_MIN, 0, -1.5, 0, "2024-01-31", SQL_NTS, 0, SQL_DATA_AT_EXEC },
        { 2, 0, SQL_NULL_DATA, DBL_MAX, 0, "", SQL_NULL_DATA, 0, SQL_DATA_AT_EXEC },
        { 3, INT_MAX, 0, std::nan( "" ), 0, "2024-02-29", SQL_NTS, 0, SQL_DATA_AT_EXEC },
        { 4, 5, 0, 0.25, 0, "2024-03-01", SQL_NTS, 0, SQL_DATA_AT_EXEC },
        { 5, 0, 4, 4.9406564584124654e-324, 8, "2024-12-01", 10, 0, SQL_DATA_AT_EXEC },
        { 6, -1, 0, 1e300, SQL_NULL_DATA, "0001-01-01", SQL_NTS, 0, SQL_DATA_AT_EXEC },
    };
    // The bindings name sRows[0], and this offset moves each of them one struct forward. If it
    // were ignored, a row with key -99 would be stored.
    SQLULEN      sOffset = sizeof( Row );
    // The fourth row of the array, key 4, is left out. Its value at execution must not be asked
    // for either.
    SQLUSMALLINT sOperation[6] = { SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_PROCEED, SQL_PARAM_IGNORE,
                                   SQL_PARAM_PROCEED, SQL_PARAM_PROCEED };
    SQLUSMALLINT sStatus[6] = { 9, 9, 9, 9, 9, 9 };

    ASSERT_EQ( ExecDirect( "CREATE TABLE W (K INTEGER, A NATIVE_INTEGER, C NATIVE_DOUBLE, D DATE, E INTEGER)" ),
               SQL_NO_DATA );
    ASSERT_EQ( Prepare( "INSERT INTO W VALUES (?, ?, ?, ?, ?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)6, 0 ), SQL_SUCCESS );
    // A bind type other than column-wise gives the step between rows in bytes, here the full
    // struct including its padding.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)sizeof( Row ), 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_BIND_OFFSET_PTR, &sOffset, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_OPERATION_PTR, sOperation, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sRows[0].mK, 0, NULL ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sRows[0].mA, 0,
                                 &sRows[0].mAInd ), SQL_SUCCESS );
    // Row 5 has length 8 in this indicator and 4 in the one of A. For fixed-size types these are
    // no more than ignored lengths, while SQL_NULL_DATA in row 6 still hides the 1e300.
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sRows[0].mC, 0,
                                 &sRows[0].mCInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 0, 0, sRows[0].mD, 11,
                                 &sRows[0].mDInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 5, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sRows[0].mE, 0,
                                 &sRows[0].mEInd ), SQL_SUCCESS );

    /* Executes, giving the values at execution in the order asked: 100, 101, ... */
    auto sExecute = [&]() {
        SQLRETURN  sReturn = SQLExecute( mStmt );
        SQLINTEGER sNext = 100;
        while( sReturn == SQL_NEED_DATA )
        {
            SQLPOINTER sToken = NULL;
            // This call both finishes the value given before and asks for the next one. When no
            // value is left it returns the result of the execution, which ends the loop.
            sReturn = SQLParamData( mStmt, &sToken );
            if( sReturn == SQL_NEED_DATA )
            {
                // The numbers follow the order of asking and not the token, so the stored E column
                // later shows which rows were asked and when.
                SQLINTEGER sValue = sNext++;
                EXPECT_EQ( SQLPutData( mStmt, &sValue, sizeof( sValue ) ), SQL_SUCCESS );
            }
        }
        return sReturn;
    };

    /* The rows kept: K, A, C's bits, D, E; "-" for NULL. */
    auto sKept = [&]() {
        std::vector<std::string> sOut;
        // A second statement reads the table, because mStmt has to keep its prepared insert, its
        // attributes and its bindings for the next execution.
        SQLHSTMT                 sStmt = SQL_NULL_HSTMT;
        SQLINTEGER               sK = 0, sA = 0, sE = 0;
        SQLDOUBLE                sC = 0;
        SQL_DATE_STRUCT          sD = {};
        SQLLEN                   sInd[5] = {};

        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)"SELECT K, A, C, D, E FROM W ORDER BY K", SQL_NTS ), SQL_SUCCESS );
        SQLBindCol( sStmt, 1, SQL_C_SLONG, &sK, 0, &sInd[0] );
        SQLBindCol( sStmt, 2, SQL_C_SLONG, &sA, 0, &sInd[1] );
        SQLBindCol( sStmt, 3, SQL_C_DOUBLE, &sC, 0, &sInd[2] );
        SQLBindCol( sStmt, 4, SQL_C_TYPE_DATE, &sD, 0, &sInd[3] );
        SQLBindCol( sStmt, 5, SQL_C_SLONG, &sE, 0, &sInd[4] );
        while( SQLFetch( sStmt ) == SQL_SUCCESS )
        {
            char     sText[160];
            uint64_t sBits = 0;
            // The double is compared through its bits, so the smallest denormal and the largest
            // value can't be blurred by printing them in decimal.
            std::memcpy( &sBits, &sC, sizeof( sBits ) );
            // The temporary strings live until the call has returned, so passing their c_str() is
            // enough. Dates are printed without leading zeros, as in 2024-1-31.
            std::snprintf( sText, sizeof( sText ), "%d %s %s %s %s", (int)sK,
                           ( sInd[1] == SQL_NULL_DATA ) ? "-" : std::to_string( sA ).c_str(),
                           ( sInd[2] == SQL_NULL_DATA ) ? "-" : std::to_string( sBits ).c_str(),
                           ( sInd[3] == SQL_NULL_DATA ) ? "-"
                               : ( std::to_string( sD.year ) + "-" + std::to_string( sD.month ) + "-" +
                                   std::to_string( sD.day ) ).c_str(),
                           ( sInd[4] == SQL_NULL_DATA ) ? "-" : std::to_string( sE ).c_str() );
            sOut.push_back( sText );
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
        return sOut;
    };
    // Expected values are turned into bits in the same way, which makes both sides comparable as
    // text.
    auto sBits = []( double aValue ) {
        uint64_t sOut = 0;
        std::memcpy( &sOut, &aValue, sizeof( sOut ) );
        return std::to_string( sOut );
    };

    // The NaN in row 3 fails its conversion, and the other rows run all the same because the array
    // isn't atomic.
    EXPECT_EQ( sExecute(), SQL_SUCCESS_WITH_INFO ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The ignored row is reported as unused, which sets it apart from the row that failed.
    EXPECT_EQ( std::vector<SQLUSMALLINT>( sStatus, sStatus + 6 ),
               ( std::vector<SQLUSMALLINT>{ SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS, SQL_PARAM_ERROR, SQL_PARAM_UNUSED,
                                            SQL_PARAM_SUCCESS, SQL_PARAM_SUCCESS } ) );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22003" );
    SQLLEN sRowNumber = 0;
    SQLINTEGER sColumnNumber = 0;
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_ROW_NUMBER, &sRowNumber, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_COLUMN_NUMBER, &sColumnNumber, 0, NULL ),
               SQL_SUCCESS );
    // Row and column both count from 1: the third row after the offset, and parameter 3, the
    // double.
    EXPECT_EQ( sRowNumber, 3 );
    EXPECT_EQ( sColumnNumber, 3 );
    // Rows 1 and 2 got 100 and 101. The failing row had been asked for and took 102, the ignored
    // one took none, so rows 5 and 6 have 103 and 104.
    EXPECT_EQ( sKept(), ( std::vector<std::string>{
                   "1 " + std::to_string( INT_MIN ) + " " + sBits( -1.5 ) + " 2024-1-31 100",
                   "2 - " + sBits( DBL_MAX ) + " - 101",
                   "5 0 " + sBits( 4.9406564584124654e-324 ) + " 2024-12-1 103",
                   "6 -1 - 1-1-1 104" } ) );

    /* atomic, every row good: one BindData of all six, both at their place in every row */
    SQLHSTMT sOther = SQL_NULL_HSTMT;
    // The rows are deleted through another handle, so the insert stays prepared on mStmt.
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sOther, (SQLCHAR *)"DELETE FROM W", SQL_NTS ), SQL_SUCCESS );
    SQLFreeHandle( SQL_HANDLE_STMT, sOther );
    // Index 3 is the third row of the array because of the offset. The NaN gives way to a number,
    // so no row fails any more.
    sRows[3].mC = 3.0;
    // Without the operation array the fourth row takes part again, and all six rows are asked for
    // their last column.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_OPERATION_PTR, NULL, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ATOMIC_EXECUTION, (SQLPOINTER)SQL_ATOMIC_EXECUTION_ON, 0 ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)6, 0 ), SQL_SUCCESS );
    EXPECT_EQ( sExecute(), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The account shows one BindData for six rows of five parameters, so values given at execution
    // travel together with the bound ones.
    EXPECT_EQ( Accounts( "BindData" ).back(), "params=5 rows=6 types=2,2,5,17,2" );
    // Now the numbers run from 100 to 105 without a gap, in row order, and rows 3 and 4 are
    // present.
    EXPECT_EQ( sKept(), ( std::vector<std::string>{
                   "1 " + std::to_string( INT_MIN ) + " " + sBits( -1.5 ) + " 2024-1-31 100",
                   "2 - " + sBits( DBL_MAX ) + " - 101",
                   "3 " + std::to_string( INT_MAX ) + " " + sBits( 3.0 ) + " 2024-2-29 102",
                   "4 5 " + sBits( 0.25 ) + " 2024-3-1 103",
                   "5 0 " + sBits( 4.9406564584124654e-324 ) + " 2024-12-1 104",
                   "6 -1 - 1-1-1 105" } ) );
}

/*
 * A prepared array whose rows mostly succeed: every row keeps its own
 * status, a failing row in the middle of a message changes nothing for
 * the rows around it, and the row count sums the rows that ran.
 */
TEST_P( ParamPeerTest, PreparedArrayRowsKeepTheirStatusesAndSumTheRowCount )
{
    const SQLULEN             sRows = 1500;
    std::vector<SQLINTEGER>   sKeys( sRows );
    // The statuses start at 9, which is no ODBC status, so a row the driver forgot would fail the
    // check of the loop.
    std::vector<SQLUSMALLINT> sStatus( sRows, 9 );
    SQLULEN                   sProcessed = 0;
    SQLLEN                    sCount = 0;

    for( SQLULEN i = 0; i < sRows; i++ )
    {
        sKeys[i] = (SQLINTEGER)i + 1;
    }
    ASSERT_EQ( ExecDirect( "CREATE TABLE U (K INTEGER PRIMARY KEY)" ), SQL_NO_DATA );
    // Two keys are taken beforehand: one near the start and one beyond the thousandth row, so
    // failures are seen early and late in a long array.
    ASSERT_EQ( ExecDirect( "INSERT INTO U VALUES (3)" ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "INSERT INTO U VALUES (1200)" ), SQL_SUCCESS );

    ASSERT_EQ( Prepare( "INSERT INTO U VALUES (?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)sRows, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_STATUS_PTR, sStatus.data(), 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &sProcessed, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, sKeys.data(), 0, NULL ),
               SQL_SUCCESS );

    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS_WITH_INFO ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    for( SQLULEN i = 0; i < sRows; i++ )
    {
        // Index 2 holds key 3 and index 1199 holds key 1200; every other row must be a success.
        EXPECT_EQ( sStatus[i], ( ( i == 2 ) || ( i == 1199 ) ) ? SQL_PARAM_ERROR : SQL_PARAM_SUCCESS ) << "row " << i + 1;
    }
    EXPECT_EQ( sProcessed, sRows );
    /* the records first: the next call clears them */
    SQLLEN sRowNumber = 0;
    // Records are in row order, so the first one is for row 3 and the second for row 1200.
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_ROW_NUMBER, &sRowNumber, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRowNumber, 3 );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 2, SQL_DIAG_ROW_NUMBER, &sRowNumber, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRowNumber, 1200 );
    ASSERT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    // The failed rows don't count as affected: 1500 less 2 is 1498.
    EXPECT_EQ( sCount, (SQLLEN)sRows - 2 );
    // The two keys that were there before fill the two gaps, so the table has every key from 1 to
    // 1500 once, with the sum 1125750.
    EXPECT_EQ( Scalar( "SELECT COUNT(*) || ':' || SUM(K) FROM U" ), "1500:1125750" );

    /* again with every row new: a plain success and the full count */
    SQLHSTMT sOther = SQL_NULL_HSTMT;
    // A second handle empties the table, since another text on mStmt would replace the prepared
    // insert that is run again below.
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sOther ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sOther, (SQLCHAR *)"DELETE FROM U", SQL_NTS ), SQL_SUCCESS );
    SQLFreeHandle( SQL_HANDLE_STMT, sOther );
    EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The arrays stay bound, so the second execution must also overwrite the two error statuses of
    // the first.
    EXPECT_EQ( std::count( sStatus.begin(), sStatus.end(), SQL_PARAM_SUCCESS ), (long)sRows );
    ASSERT_EQ( SQLRowCount( mStmt, &sCount ), SQL_SUCCESS );
    EXPECT_EQ( sCount, (SQLLEN)sRows );
}

/* One target of the character and integer C types: what the server keeps of "42" and 42. */
struct TargetCase
{
    const char  * mName;
    SQLSMALLINT   mSqlType;
    SQLULEN       mSize;
    SQLSMALLINT   mDigits;
    // The text is chosen per target, so it can test rounding, an exponent or a trailing blank,
    // while the integer source is 42 for every target.
    const char  * mText;
    const char  * mStoredFromText;
    const char  * mStoredFromInteger;
};

// Each SQL type is used four ways on the same marker: in from text, in from an integer, out to an
// integer, and both ways at once. The stored text tells which type the value had when it arrived.
TEST_P( ParamPeerTest, EveryTargetTakesTextAndIntegersInOutAndInOut )
{
    // NUMERIC has two decimals, so 41.996 rounds to 42.00 and reads back as 42. REAL and DOUBLE
    // read back as 42.0, while FLOAT reads back as 42. The DOUBLE text has an exponent and a
    // trailing blank, and both must be accepted.
    const TargetCase sCases[] = {
        { "CHAR, sent unpadded", SQL_CHAR, 4, 0, "42", "42", "42" },
        { "VARCHAR", SQL_VARCHAR, 10, 0, "42", "42", "42" },
        { "LONGVARCHAR", SQL_LONGVARCHAR, 0, 0, "42", "42", "42" },
        { "NUMERIC", SQL_NUMERIC, 10, 2, "41.996", "42", "42" },
        { "INTEGER", SQL_INTEGER, 0, 0, "42", "42", "42" },
        { "SMALLINT", SQL_SMALLINT, 0, 0, "42", "42", "42" },
        { "BIGINT", SQL_BIGINT, 0, 0, "42", "42", "42" },
        { "TINYINT", SQL_TINYINT, 0, 0, "42", "42", "42" },
        { "REAL", SQL_REAL, 0, 0, "42", "42.0", "42.0" },
        { "DOUBLE", SQL_DOUBLE, 0, 0, "4.2e1 ", "42.0", "42.0" },
        { "FLOAT", SQL_FLOAT, 20, 0, "42", "42", "42" },
    };

    for( const TargetCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLCHAR    sText[32];
        SQLINTEGER sInteger = 42;
        SQLINTEGER sOut = 0;
        SQLLEN     sInd = SQL_NTS;
        SQLLEN     sIntInd = 0;
        SQLLEN     sOutInd = 0;

        ASSERT_EQ( ExecDirect( "DROP TABLE IF EXISTS X" ), SQL_NO_DATA );
        // V is declared without a type, so no column type changes the value. The difference
        // between 42 and 42.0 comes from the parameter itself.
        ASSERT_EQ( ExecDirect( "CREATE TABLE X (K INTEGER, V)" ), SQL_NO_DATA );
        // Each case changes C type, SQL type and direction of parameter 1, so it starts with no
        // parameters bound.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );

        /* in, from text and from an integer */
        std::snprintf( (char *)sText, sizeof( sText ), "%s", sCase.mText );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, sText, sizeof( sText ), &sInd ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "INSERT INTO X VALUES (1, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        // The key is part of the text and the value is the only marker, so binding parameter 1
        // again replaces the text source with the integer.
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, &sInteger, 0, &sIntInd ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "INSERT INTO X VALUES (2, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( Scalar( "SELECT CAST(V AS TEXT) FROM X WHERE K = 1" ), sCase.mStoredFromText );
        EXPECT_EQ( Scalar( "SELECT CAST(V AS TEXT) FROM X WHERE K = 2" ), sCase.mStoredFromInteger );

        /* out, into an integer */
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, &sOut, 0, &sOutInd ), SQL_SUCCESS );
        // The row stored from the integer is read, so for the approximate types this also covers
        // 42.0 going back into an integer.
        ASSERT_EQ( ExecDirect( "SELECT V INTO ? FROM X WHERE K = 2" ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( sOut, 42 );

        /* in and out: the server answers with the value it took */
        sInteger = 42;
        sOut = 0;
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, sCase.mSqlType, sCase.mSize,
                                     sCase.mDigits, &sInteger, 0, &sIntInd ), SQL_SUCCESS );
        sInteger = 42;
        ASSERT_EQ( ExecDirect( "INSERT INTO X VALUES (3, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( sInteger, 42 );
        // The indicator was 0 before and is now the size of an SQLINTEGER, which shows that the
        // driver wrote the output side and not only left the buffer alone.
        EXPECT_EQ( sIntInd, 4 );
        EXPECT_EQ( Scalar( "SELECT CAST(V AS TEXT) FROM X WHERE K = 3" ), sCase.mStoredFromInteger );
    }
}

/* What Python prints for a statement of struct and decimal: the oracle of the numeric cases. */
std::string PythonSays( const std::string & aExpression )
{
    // The program is put between single quotes for the shell, so the expression may contain double
    // quotes but no single one. VEL_PYTHON is joined to the text at compile time.
    std::string sCommand = VEL_PYTHON " -c 'import struct, decimal; print(" + aExpression + ")'";
    std::string sOut;
    char        sBuffer[256];
    FILE      * sPipe = popen( sCommand.c_str(), "r" );

    // An oracle that can't be started gives an empty text. Callers check the length of the answer
    // first, so this makes the test fail and never lets it pass unseen.
    if( sPipe == NULL )
    {
        return "";
    }
    // A line longer than the buffer comes in several pieces, which are simply joined.
    while( fgets( sBuffer, sizeof( sBuffer ), sPipe ) != NULL )
    {
        sOut += sBuffer;
    }
    pclose( sPipe );
    // print ends its output with a line break, which would upset the length checks of the callers.
    while( ( sOut.empty() == false ) && ( sOut.back() == '\n' ) )
    {
        sOut.pop_back();
    }
    return sOut;
}

// Sends numbers as text into a DOUBLE column, reads them back as doubles and compares all eight
// bytes with what Python makes of the same text.
TEST_P( ParamPeerTest, TextIntoDoubleArrivesAsPythonReadsIt )
{
    // Among them are the smallest denormal, a value near the upper end, a capital E and a trailing
    // blank.
    const char * sTexts[] = { "0.1", "-2.5e-3", "1e308", "4.9e-324", "2.5 ", "-1234.5", "1E-5" };

    /* the oracle reads every text at once */
    std::string sList;
    for( const char * sText : sTexts )
    {
        // Each text becomes a quoted element with a comma after it, so the joined list is a valid
        // Python tuple.
        sList += std::string( "\"" ) + sText + "\",";
    }
    // Each double becomes 16 hex digits, lowest byte first, with a space between values.
    std::string sExpected = PythonSays( "\" \".join(struct.pack(\"<d\", float(t)).hex() for t in (" + sList + "))" );
    // Seven values of 17 characters less the last space make 118. A wrong length means Python
    // failed, and comparing would be pointless.
    ASSERT_EQ( sExpected.size(), STL_ARRAY_SIZE( sTexts ) * 17 - 1 ) << sExpected;

    ASSERT_EQ( ExecDirect( "CREATE TABLE F (K INTEGER, V DOUBLE)" ), SQL_NO_DATA );
    for( size_t i = 0; i < STL_ARRAY_SIZE( sTexts ); i++ )
    {
        SCOPED_TRACE( sTexts[i] );
        SQLINTEGER sKey = (SQLINTEGER)i;
        SQLDOUBLE  sOut = 0;
        SQLLEN     sInd = SQL_NTS;
        SQLLEN     sOutInd = 0;
        unsigned char sBytes[8];
        char       sHex[17];

        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DOUBLE, 0, 0, (SQLPOINTER)sTexts[i],
                                     0, &sInd ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "INSERT INTO F VALUES (?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

        // Parameter 1 was the key as input and now becomes the output, and the key moves to place
        // 2.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sOut, 0, &sOutInd ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "SELECT V INTO ? FROM F WHERE K = ?" ), SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );

        // The bytes are taken in memory order, which equals the oracle's lowest byte first on a
        // little-endian machine.
        std::memcpy( sBytes, &sOut, 8 );
        for( int j = 0; j < 8; j++ )
        {
            // Each step writes two digits and a terminator, which the next step overwrites. The
            // last terminator lands in sHex[16], the final place.
            std::snprintf( sHex + 2 * j, 3, "%02x", sBytes[j] );
        }
        // Value i starts at i times 17: the third one at 34.
        EXPECT_EQ( std::string( sHex ), sExpected.substr( i * 17, 16 ) );
    }
}

/* Text into a DOUBLE or REAL parameter: the value stored, or the state refused with. */
struct ApproximateTextCase
{
    const char  * mText;
    SQLSMALLINT   mSqlType;
    const char  * mSqlState;   /* "" when the text is taken */
    double        mValue;      /* for REAL, a float widened */
};

/* The stored value is the one nearest to the text, every digit counting, as
 * glibc's strtod and strtof read it; only infinity and a DOUBLE underflow
 * to zero are out of range. */
TEST_P( ParamPeerTest, TextIntoDoubleAndRealIsTheNearestValue )
{
    // The edges matter most. 16777217 lies halfway between two floats and goes to the even one,
    // 16777216. The text beginning 1.0000000596 is just above a halfway point, so reading it as a
    // double first would lose the last digits and give 1.0. 1.7976931348623158e308 still rounds to
    // the largest double, while the same text ending in 9 overflows.
    const ApproximateTextCase sCases[] = {
        { "0.3", SQL_DOUBLE, "", 0.3 },
        { "0.30000000000000004", SQL_DOUBLE, "", 0.30000000000000004 },
        { "123456789012345678", SQL_DOUBLE, "", 123456789012345678.0 },
        { "-0.000123", SQL_DOUBLE, "", -0.000123 },
        { "1.7976931348623157e308", SQL_DOUBLE, "", DBL_MAX },
        { "-1.7976931348623158e308 ", SQL_DOUBLE, "", -DBL_MAX },
        { "2.2250738585072014e-308", SQL_DOUBLE, "", DBL_MIN },
        { "4.9406564584124654e-324", SQL_DOUBLE, "", DBL_TRUE_MIN },
        { "1.7976931348623159e308", SQL_DOUBLE, "22003", 0 },
        { "1e-400", SQL_DOUBLE, "22003", 0 },
        { "1234567", SQL_REAL, "", 1234567.0f },
        { "0.1", SQL_REAL, "", 0.1f },
        { "16777217", SQL_REAL, "", 16777216.0f },
        { "1.00000005960464477539062501", SQL_REAL, "", 1.00000011920928955078125f },
        { "3.4028235e38", SQL_REAL, "", FLT_MAX },
        { "1.4e-45", SQL_REAL, "", FLT_TRUE_MIN },
        { "1e-50", SQL_REAL, "", 0.0f },
        /* too small for a double as well, and still only too small for a float, as a literal has it */
        { "1e-400", SQL_REAL, "", 0.0f },
        { "3.4028236e38", SQL_REAL, "22003", 0 },
    };

    ASSERT_EQ( ExecDirect( "CREATE TABLE F (K INTEGER, D DOUBLE, R REAL)" ), SQL_NO_DATA );
    for( size_t i = 0; i < STL_ARRAY_SIZE( sCases ); i++ )
    {
        const ApproximateTextCase & sCase = sCases[i];
        SCOPED_TRACE( sCase.mText );
        const bool  sIsReal = ( sCase.mSqlType == SQL_REAL );
        SQLINTEGER  sKey = (SQLINTEGER)i;
        SQLLEN      sInd = SQL_NTS;
        SQLDOUBLE   sDouble = 0;
        SQLREAL     sReal = 0;
        // The type picks the column, so a DOUBLE is never narrowed and a REAL never widened by the
        // table.
        std::string sInsert = std::string( "INSERT INTO F (K, " ) + ( sIsReal ? "R" : "D" ) + ") VALUES (?, ?)";

        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, sCase.mSqlType, 0, 0,
                                     (SQLPOINTER)sCase.mText, 0, &sInd ), SQL_SUCCESS );
        // For the refused texts the helper has checked the state already, and there is no row to
        // read.
        if( InsertApproximate( sInsert, sCase.mSqlState ) == false )
        {
            continue;
        }
        ReadApproximate( sKey, sIsReal, &sDouble, &sReal );

        if( sIsReal )
        {
            // mValue holds a float that was widened, so this cast gives the same float back
            // without rounding.
            float sExpected = (float)sCase.mValue;
            float sLibc = std::strtof( sCase.mText, NULL );
            // Bits are compared and not numbers, so a zero with the wrong sign would be noticed.
            // The constant in the table and the C library must both agree with the stored value.
            EXPECT_EQ( std::memcmp( &sReal, &sExpected, 4 ), 0 ) << sReal;
            EXPECT_EQ( std::memcmp( &sReal, &sLibc, 4 ), 0 );
        }
        else
        {
            EXPECT_EQ( std::memcmp( &sDouble, &sCase.mValue, 8 ), 0 ) << sDouble;
            double sLibc = std::strtod( sCase.mText, NULL );
            EXPECT_EQ( std::memcmp( &sDouble, &sLibc, 8 ), 0 );
        }
    }
}

/* The whole first column of the first row as bytes, in one buffer of aRoom bytes; "NULL" for NULL. */
std::string WholeValue( SQLHDBC aDbc, const std::string & aSql, SQLSMALLINT aCType, size_t aRoom = 80000 )
{
    // A statement of its own keeps the caller's statement, with its bindings and prepared text, as
    // it is.
    SQLHSTMT          sStmt = SQL_NULL_HSTMT;
    std::vector<char> sBuffer( aRoom );
    SQLLEN            sIndicator = 0;
    // This text is returned when the indicator is neither NULL nor a length within the buffer, so
    // a failed read can't be taken for an empty value.
    std::string       sOut = "(none)";

    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, aDbc, &sStmt ), SQL_SUCCESS );
    EXPECT_EQ( SQLExecDirect( sStmt, (SQLCHAR *)aSql.c_str(), SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLFetch( sStmt ), SQL_SUCCESS );
    // Plain success is expected, so a value that doesn't fit is a failure. For character types
    // aRoom must leave space for the terminator as well; 80000 is ample for the longest text used,
    // 70000.
    EXPECT_EQ( SQLGetData( sStmt, 1, aCType, sBuffer.data(), (SQLLEN)sBuffer.size(), &sIndicator ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_STMT, sStmt );
    if( sIndicator == SQL_NULL_DATA )
    {
        sOut = "NULL";
    }
    else if( ( sIndicator >= 0 ) && ( (size_t)sIndicator <= sBuffer.size() ) )
    {
        // The length comes from the indicator and not from a terminator, so zero bytes inside a
        // binary value are kept.
        sOut.assign( sBuffer.data(), (size_t)sIndicator );
    }
    SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
    return sOut;
}

/*
 * SQLSetParam gives no buffer length: the value's own length decides at
 * every execution, nothing is written back into the buffer or the
 * indicator, and a later longer text in the same buffer goes out whole.
 */
TEST_P( ParamPeerTest, SetParamTextGoesOutWholeAtEveryExecution )
{
    SQLCHAR    sText[32] = "hello";
    SQLLEN     sTextInd = SQL_NTS;
    SQLINTEGER sKey = 1;
    SQLLEN     sKeyInd = 0;

    ASSERT_EQ( ExecDirect( "CREATE TABLE S (K INTEGER, V VARCHAR(40))" ), SQL_NO_DATA );
    ASSERT_EQ( Prepare( "INSERT INTO S VALUES (?, ?)" ), SQL_SUCCESS );
    // Both parameters are set once before the loop. Later rounds change only the contents of the
    // buffers, so each execution must read them anew.
    ASSERT_EQ( SQLSetParam( mStmt, 1, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, &sKeyInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetParam( mStmt, 2, SQL_C_CHAR, SQL_VARCHAR, 40, 0, sText, &sTextInd ), SQL_SUCCESS );

    struct Step
    {
        SQLINTEGER   mKey;
        const char * mText;
        SQLLEN       mIndicator;   /* SQL_NTS or a length */
        const char * mStored;
    };
    // The texts grow and shrink between executions. Step 4 gives the length 11 for a longer text,
    // so only "hello world" is stored, and step 5 gives the full 17.
    const Step sSteps[] = {
        { 1, "hello", SQL_NTS, "hello" },
        { 2, "hello world", SQL_NTS, "hello world" },
        { 3, "hi", SQL_NTS, "hi" },
        { 4, "hello world again", 11, "hello world" },
        { 5, "hello world again", 17, "hello world again" },
    };
    for( const Step & sStep : sSteps )
    {
        SCOPED_TRACE( sStep.mKey );
        sKey = sStep.mKey;
        // The new text is written into the same buffer that was bound, which is why no new binding
        // is needed.
        std::snprintf( (char *)sText, sizeof( sText ), "%s", sStep.mText );
        sTextInd = sStep.mIndicator;
        sKeyInd = 0;
        EXPECT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstSqlState( SQL_HANDLE_STMT, mStmt );
        // The indicator, the key's indicator and the text are all compared with what was put in,
        // because an execution that wrote anything back would spoil the next round.
        EXPECT_EQ( sTextInd, sStep.mIndicator );
        EXPECT_EQ( sKeyInd, 0 );
        EXPECT_STREQ( (char *)sText, sStep.mText );
        EXPECT_EQ( Scalar( "SELECT V FROM S WHERE K = " + std::to_string( sStep.mKey ) ), sStep.mStored );
    }
}

/*
 * Without a buffer length a text buffer has no second row: an array
 * execution is refused before anything is read (a step of -1 would read
 * the byte before the buffer as the second row's text).
 */
TEST_P( ParamPeerTest, SetParamTextIsNoArray )
{
    // The bound text begins at index 1, with an x in front of it. A second row read one byte
    // earlier would therefore be "xsecond", a text that could be stored unnoticed.
    SQLCHAR    sBytes[16] = "xsecond";
    SQLLEN     sTextInd[2] = { SQL_NTS, SQL_NTS };
    SQLINTEGER sKeys[2] = { 1, 2 };
    SQLLEN     sKeyInd[2] = { 0, 0 };

    ASSERT_EQ( ExecDirect( "CREATE TABLE S (K INTEGER, V VARCHAR(40))" ), SQL_NO_DATA );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetParam( mStmt, 1, SQL_C_SLONG, SQL_INTEGER, 0, 0, sKeys, sKeyInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetParam( mStmt, 2, SQL_C_CHAR, SQL_VARCHAR, 40, 0, &sBytes[1], sTextInd ), SQL_SUCCESS );
    // HY090 comes from the missing buffer length, though only the text parameter lacks one. The
    // integer's C type fixes its own step.
    EXPECT_EQ( ExecDirect( "INSERT INTO S VALUES (?, ?)" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM S" ), "0" );

    /* one row is the value itself */
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    // The refused call left the bindings as they were; with one row no step between rows is needed
    // and the same statement runs.
    EXPECT_EQ( ExecDirect( "INSERT INTO S VALUES (?, ?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Scalar( "SELECT V FROM S WHERE K = 1" ), "second" );
}

/*
 * LONG VARCHAR and LONG VARBINARY values above the first buffer size grow
 * it; a later execution of any size, smaller or larger, still fits, by
 * Execute and by ExecDirect, and every value reads back whole.
 */
TEST_P( ParamPeerTest, LongValuesOfEverySizeGoOutAtEveryExecution )
{
    // The sizes go up, down and up again, so a buffer once grown is used for smaller values too.
    // 8192 and 8193 stand on both sides of a power of two, where a size compared the wrong way
    // would show.
    const size_t      sSizes[] = { 100, 9000, 70000, 9000, 8192, 8193, 100 };
    std::vector<char> sText( 70000 );
    std::vector<char> sBytes( 70000 );
    // The length inside both structs stays 0 for the whole test, yet the values arrive whole.
    // Their lengths are therefore taken from the indicators.
    SQL_LONG_VARYING_BUFFER sLongText = { 0, (SQLCHAR *)sText.data() };
    SQL_LONG_VARYING_BUFFER sLongBytes = { 0, (SQLCHAR *)sBytes.data() };
    std::vector<SQLWCHAR> sWide( 70000 );
    SQLINTEGER        sKey = 0;
    SQLLEN            sLength = 0;
    SQLLEN            sTextLength = 0;
    // Declared outside the loop because sFill reads it by reference to work out the length of wide
    // text.
    int               sFamily = 0;

    ASSERT_EQ( ExecDirect( "CREATE TABLE G (K INTEGER, C LONG VARCHAR, B LONG VARBINARY)" ), SQL_NO_DATA );

    // Fills all three buffers from a size and a seed. The same arguments give the same bytes
    // again, so the expected value can be rebuilt after other sizes have overwritten it.
    auto sFill = [&]( size_t aSize, int aSeed ) {
        for( size_t j = 0; j < aSize; j++ )
        {
            sText[j] = (char)( 'a' + ( j * 7 + (size_t)aSeed ) % 26 );
            sWide[j] = (SQLWCHAR)sText[j];
            // The step of 31 runs through all 256 byte values, zero included, so a binary value
            // that was cut at a zero byte would be found.
            sBytes[j] = (char)( ( j * 31 + (size_t)aSeed ) & 0xFF );
        }
        sLength = (SQLLEN)aSize;
        // The indicator of wide text counts bytes, two per SQLWCHAR: 9000 characters give 18000.
        sTextLength = ( sFamily == 2 ) ? (SQLLEN)( 2 * aSize ) : (SQLLEN)aSize;
    };

    /* the C type families: plain buffers, the long-varying structures, and wide text */
    for( sFamily = 0; sFamily < 3; sFamily++ )
    {
        const bool sLongVarying = ( sFamily == 1 );
        SCOPED_TRACE( ( sFamily == 0 ) ? "plain C types" : ( sLongVarying ? "long-varying C types" : "wide text" ) );
        // The C types change with each family, so the bindings of the one before are dropped.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        if( sLongVarying )
        {
            // The address of the struct is bound and not that of the text; the struct in turn
            // points to the buffer.
            ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_LONGVARCHAR, SQL_LONGVARCHAR, 0, 0,
                                         &sLongText, 0, &sTextLength ), SQL_SUCCESS );
            ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_LONGVARBINARY, SQL_LONGVARBINARY, 0, 0,
                                         &sLongBytes, 0, &sLength ), SQL_SUCCESS );
        }
        else if( sFamily == 2 )
        {
            // The buffer length is in bytes as well, so it is twice the number of wide characters.
            ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_LONGVARCHAR, 0, 0, sWide.data(),
                                         (SQLLEN)( 2 * sWide.size() ), &sTextLength ), SQL_SUCCESS );
            ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, 0, 0,
                                         sBytes.data(), (SQLLEN)sBytes.size(), &sLength ), SQL_SUCCESS );
        }
        else
        {
            ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 0, 0, sText.data(),
                                         (SQLLEN)sText.size(), &sTextLength ), SQL_SUCCESS );
            ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, 0, 0,
                                         sBytes.data(), (SQLLEN)sBytes.size(), &sLength ), SQL_SUCCESS );
        }

        for( bool sDirect : { false, true } )
        {
            SCOPED_TRACE( sDirect ? "ExecDirect" : "Execute" );
            // Gives each family and each way of execution its own range of keys. Wide text by
            // ExecDirect starts at 2100, and i adds at most 6, so no two rows share a key.
            const size_t sBase = (size_t)sFamily * 1000 + ( sDirect ? 100 : 0 );
            if( sDirect == false )
            {
                ASSERT_EQ( Prepare( "INSERT INTO G VALUES (?, ?, ?)" ), SQL_SUCCESS );
            }
            // All sizes are inserted before any is read back, so the executions follow each other
            // directly with buffers of changing size.
            for( size_t i = 0; i < STL_ARRAY_SIZE( sSizes ); i++ )
            {
                SCOPED_TRACE( sSizes[i] );
                sKey = (SQLINTEGER)( sBase + i );
                sFill( sSizes[i], (int)i );
                SQLRETURN sReturn = sDirect ? ExecDirect( "INSERT INTO G VALUES (?, ?, ?)" ) : SQLExecute( mStmt );
                ASSERT_EQ( sReturn, SQL_SUCCESS ) << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << " "
                                                  << FirstMessage( SQL_HANDLE_STMT, mStmt );
            }
            for( size_t i = 0; i < STL_ARRAY_SIZE( sSizes ); i++ )
            {
                SCOPED_TRACE( sSizes[i] );
                // The insert loop left the last size in the buffers, so each expected value is
                // made again from its own size and index.
                sFill( sSizes[i], (int)i );
                std::string sKeyText = std::to_string( sBase + i );
                // The long strings are compared inside EXPECT_TRUE, so a failure doesn't print
                // tens of thousands of characters.
                EXPECT_TRUE( WholeValue( mDbc, "SELECT C FROM G WHERE K = " + sKeyText, SQL_C_CHAR ) ==
                             std::string( sText.data(), sSizes[i] ) );
                EXPECT_TRUE( WholeValue( mDbc, "SELECT B FROM G WHERE K = " + sKeyText, SQL_C_BINARY ) ==
                             std::string( sBytes.data(), sSizes[i] ) );
            }
        }
    }
}

/*
 * A fixed-size C type has no length: whatever its indicator holds other
 * than NULL and data at execution (SQL_NTS, 0, a wrong size, a negative
 * value such as SQL_NO_TOTAL) is ignored.  The long-varying C types take
 * SQL_NTS as text up to its terminator.
 */
TEST_P( ParamPeerTest, FixedSizeCTypesIgnoreTheirLengthAndLongVaryingTextTakesNts )
{
    SQLINTEGER           sLong = -42;
    SQLDOUBLE            sDouble = 2.5;
    SQL_DATE_STRUCT      sDate = { 2024, 2, 29 };
    SQLSMALLINT          sShort = 7;
    SQLCHAR              sText[] = "long text";
    // There is no zero byte among the three, so with SQL_NTS the value ends at the terminator the
    // compiler adds to the literal.
    SQLCHAR              sBytes[] = "\x01\x02\x03";
    // The 999 is far beyond the real texts. A driver that used the length in the struct would read
    // past them, so the correct results show that it is not used.
    SQL_LONG_VARYING_BUFFER sLongText = { 999, sText };
    SQL_LONG_VARYING_BUFFER sLongBytes = { 999, sBytes };

    ASSERT_EQ( ExecDirect( "CREATE TABLE X (K INTEGER, A INTEGER, B DOUBLE, C DATE, D SMALLINT, E LONG VARCHAR, "
                           "F LONG VARBINARY)" ), SQL_NO_DATA );

    // SQL_NULL_DATA and SQL_DATA_AT_EXEC are left out because they do mean something for
    // fixed-size types. -99 is just short of the values from -100 downwards that ask for data at
    // execution.
    const SQLLEN sLengths[] = { SQL_NTS, 0, 1, 3, 1000, SQL_NO_TOTAL, -7, -99 };
    for( size_t i = 0; i < STL_ARRAY_SIZE( sLengths ); i++ )
    {
        // One indicator for each of the four fixed-size parameters, all with the value under test.
        SQLLEN     sFixedInd[4] = { sLengths[i], sLengths[i], sLengths[i], sLengths[i] };
        SQLLEN     sTextInd = SQL_NTS;
        SQLLEN     sBytesInd = SQL_NTS;
        SQLINTEGER sKey = (SQLINTEGER)i;

        SCOPED_TRACE( sLengths[i] );
        // The indicators and the key are made anew in each round, so the bindings of the round
        // before point to variables that are gone and must be dropped first.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sLong, 0,
                                     &sFixedInd[0] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sDouble, 0,
                                     &sFixedInd[1] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 4, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 0, 0, &sDate, 0,
                                     &sFixedInd[2] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 5, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, &sShort, 0,
                                     &sFixedInd[3] ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 6, SQL_PARAM_INPUT, SQL_C_LONGVARCHAR, SQL_LONGVARCHAR, 0, 0,
                                     &sLongText, 0, &sTextInd ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 7, SQL_PARAM_INPUT, SQL_C_LONGVARBINARY, SQL_LONGVARBINARY, 0, 0,
                                     &sLongBytes, 0, &sBytesInd ), SQL_SUCCESS );
        ASSERT_EQ( ExecDirect( "INSERT INTO X VALUES (?, ?, ?, ?, ?, ?, ?)" ), SQL_SUCCESS )
            << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << " " << FirstMessage( SQL_HANDLE_STMT, mStmt );
        std::string sWhere = " FROM X WHERE K = " + std::to_string( i );
        // The expected values are the same for every indicator in the list, which is the point of
        // the test.
        EXPECT_EQ( Scalar( "SELECT CAST(A AS TEXT)" + sWhere ), "-42" );
        EXPECT_EQ( Scalar( "SELECT CAST(B AS TEXT)" + sWhere ), "2.5" );
        EXPECT_EQ( Scalar( "SELECT CAST(C AS TEXT)" + sWhere ), "2024-02-29" );
        EXPECT_EQ( Scalar( "SELECT CAST(D AS TEXT)" + sWhere ), "7" );
        EXPECT_EQ( WholeValue( mDbc, "SELECT E" + sWhere, SQL_C_CHAR ), "long text" );
        // Exactly three bytes are expected: the terminator that ended the value isn't stored with
        // it.
        EXPECT_EQ( WholeValue( mDbc, "SELECT F" + sWhere, SQL_C_BINARY ), "\x01\x02\x03" );
    }
}

/*
 * Row-wise rows packed without padding, as pyodbc's fast executemany lays
 * them out: values and indicators lie where the values before them leave
 * them, and are read bytewise.
 */
#pragma pack( push, 1 )
struct PackedRow
{
    // With 8-byte lengths and 4-byte integers the members begin at 0, 5, 13 and 17 and a row takes
    // 25 bytes. Both indicators and the integer are then misaligned in the first row already.
    SQLCHAR    mName[5];
    SQLLEN     mNameInd;
    SQLINTEGER mId;
    SQLLEN     mIdInd;
};
#pragma pack( pop )

TEST_P( ParamPeerTest, PackedRowsAreReadWhereverTheirIndicatorsLie )
{
    // The third name fills its five bytes without a terminator, so it is written letter by letter
    // and needs its length given. Row 2 has a NULL id, and SQL_NO_TOTAL in row 3 must be ignored
    // for an integer.
    PackedRow sRows[3] = {
        { "one", SQL_NTS, 1, 0 },
        { "two", 3, 2, SQL_NULL_DATA },
        { { 't', 'h', 'r', 'e', 'e' }, 5, 3, SQL_NO_TOTAL },
    };

    ASSERT_EQ( ExecDirect( "CREATE TABLE PK (NAME VARCHAR(5), ID INTEGER)" ), SQL_NO_DATA );
    ASSERT_EQ( Prepare( "INSERT INTO PK VALUES (?, ?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    // The step is the packed size, 25 and not a rounded one; any padding would shift every row
    // after the first.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)sizeof( PackedRow ), 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 5, 0, sRows[0].mName, 5,
                                 &sRows[0].mNameInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sRows[0].mId, 0,
                                 &sRows[0].mIdInd ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    // Dropping the parameters leaves the array size at 3, so it is set back before the query runs
    // on the same statement.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    ASSERT_EQ( ExecDirect( "SELECT NAME || ':' || COALESCE(CAST(ID AS TEXT), 'null') FROM PK ORDER BY NAME" ),
               SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The order is by name, so the rows come back as one, three, two, with the NULL id shown as
    // text.
    EXPECT_EQ( FetchFirstColumn( mStmt ), ( std::vector<std::string>{ "one:1", "three:3", "two:null" } ) );
}

/*
 * A failed bind leaves the parameters bound before it, and the
 * application may free their buffers: a statement uses only the
 * parameters of its markers.  ExecDirect counts the markers of its text
 * ("?" and host variables, outside literals, quoted names and comments),
 * a prepared statement has the server's count; no binding beyond them is
 * read (AddressSanitizer would report the freed buffers) or sent.
 */
TEST_P( ParamPeerTest, BindingsBeyondTheMarkersAreNeitherReadNorSent )
{
    struct Case
    {
        const char * mSql;
        bool         mPrepared;
        const char * mBindData;   /* the BindData account, nullptr when none goes out */
    };
    // The second text has question marks in a literal and in both kinds of comment, and none of
    // them is a marker. The fourth has a host variable that counts and one within a literal that
    // doesn't.
    const Case sCases[] = {
        { "SELECT B FROM T", false, nullptr },
        { "SELECT B FROM T WHERE B <> '?' AND \"B\" = 'abc' -- ?\n/* ? :KEY */", false, nullptr },
        { "SELECT B FROM T WHERE A = ?", false, "params=1 rows=1 types=2" },
        { "SELECT B FROM T WHERE A = :KEY AND B <> ':B'", false, "params=1 rows=1 types=2" },
        { "SELECT B FROM T WHERE A = ?", true, "params=1 rows=1 types=2" },
        { "SELECT B FROM T", true, nullptr },
    };
    SQLINTEGER sKey = 7;
    /* no number: converted, it would fail the execution with 22018 */
    SQLCHAR    sStale[] = "not a number";
    SQLLEN     sStaleInd = SQL_NTS;
    // The value and its indicator are separate blocks from the heap, so after free any read of
    // either one can be caught.
    char     * sGone = (char *)malloc( 16 );
    SQLLEN   * sGoneInd = (SQLLEN *)malloc( sizeof( SQLLEN ) );

    std::strcpy( sGone, "1.5" );
    *sGoneInd = SQL_NTS;
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
               SQL_SUCCESS );
    // Parameter 2 guards against conversion and parameter 3 against reading. No text in the list
    // has more than one marker, so neither may be touched.
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 12, 3, sStale, 0, &sStaleInd ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 12, 3, sGone, 0, sGoneInd ),
               SQL_SUCCESS );
    // Freed while still bound, as an application may do after giving up on a statement. Nothing
    // may execute from here on with three or more markers.
    free( sGone );
    free( sGoneInd );

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSql );
        // The number before the run is noted because the log grows over all cases and only the
        // difference belongs to this one.
        size_t sSent = Accounts( "BindData" ).size();

        if( sCase.mPrepared )
        {
            ASSERT_EQ( Prepare( sCase.mSql ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            ASSERT_EQ( SQLExecute( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        }
        else
        {
            ASSERT_EQ( ExecDirect( sCase.mSql ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        }
        // Every text selects the same single row, so a marker that took a wrong value would give
        // an empty result.
        EXPECT_EQ( FetchFirstColumn( mStmt ), std::vector<std::string>{ "abc" } );
        // Column bindings and the cursor are cleared before the handle is used again, while the
        // parameter bindings must stay for the next case.
        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

        std::vector<std::string> sBindData = Accounts( "BindData" );
        if( sCase.mBindData == nullptr )
        {
            EXPECT_EQ( sBindData.size(), sSent );
        }
        else
        {
            // This has to stop the test when it fails, since the last element is read next. An
            // account with params=1 shows that the other two bindings stayed out.
            ASSERT_EQ( sBindData.size(), sSent + 1 );
            EXPECT_EQ( sBindData.back(), sCase.mBindData );
        }
    }
}

/*
 * Text in the client's character set goes to the server only when it is
 * valid there: what Python's UTF-8 decoder refuses is 22021 for the row,
 * whichever road the value takes (a column wide enough for the bytes, one
 * that only the characters fit, or LONG VARCHAR), and nothing reaches the
 * server.
 */
TEST_P( ParamPeerTest, InvalidClientTextIsRefusedOnEveryRoad )
{
    using namespace std::string_literals;
    // The list pairs valid texts with near misses: sequences that are cut, overlong, surrogates,
    // or beyond the last code point. The longer ones place the error after a run of good
    // characters or across an eight-byte step, where a check working on several bytes at once
    // could miss it. The s suffix keeps the zero byte inside its string.
    const std::string sTexts[] = {
        "plain ascii",
        "caf\xC3\xA9",                      /* two-byte form */
        "\xE2\x82\xAC\xF0\x9F\x98\x80",     /* three and four bytes */
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",     /* U+FFFF and U+10FFFF */
        "a\0b"s,                            /* a zero byte within the length */
        "ab\xC3",                           /* cut at the end */
        "\xE2\x82x",                        /* cut before a plain byte */
        "\x80x",                            /* a lone continuation byte */
        "\xC0\xAF",                         /* overlong slash */
        "\xE0\x80\xAF",                     /* overlong, three bytes */
        "\xF0\x80\x80\xAF",                 /* overlong, four bytes */
        "\xED\xA0\x80",                     /* a surrogate */
        "\xED\xBF\xBF",                     /* the last surrogate */
        "\xF4\x90\x80\x80",                 /* above U+10FFFF */
        "\xF5\x80\x80\x80",                 /* a lead beyond the range */
        "\xFE\xFF",                         /* never a UTF-8 byte */
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",        /* a long two-byte run */
        "abcdefg\xC3\xA9hijklmnop",           /* a character across eight-byte steps */
        "abcdefg\xC3hijklmnop",               /* a lead at a step's end, then plain bytes */
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xED\xA0\x80",  /* a surrogate after a two-byte run */
        "\xC2\x80\xC2\x80\xC2\x80\xC2\x80\xC1\xBF",  /* an overlong after a two-byte run */
        "abcdefghijklmnopq\xC3\xA9\xC3\xA9\xC3",  /* cut at the end after plain and two-byte runs */
    };

    /* the oracle: Python's decoder, one verdict per text */
    std::string sList;
    // The texts go to Python as hex digits, since their bytes could not pass through a shell
    // command as they are. The loop variable is unsigned, so a byte such as 0xC3 prints as two
    // digits.
    for( const std::string & sText : sTexts )
    {
        char sHex[3];
        sList += "\"";
        for( unsigned char sByte : sText )
        {
            std::snprintf( sHex, sizeof( sHex ), "%02x", sByte );
            sList += sHex;
        }
        sList += "\",";
    }
    // Bad bytes are replaced on decoding, so encoding the result again gives the same bytes only
    // when nothing had to be replaced. Each text yields one digit, 1 for valid.
    std::string sVerdicts = PythonSays(
        "\"\".join(\"1\" if b.decode(\"utf-8\", \"replace\").encode(\"utf-8\") == b else \"0\" "
        "for b in map(bytes.fromhex, (" + sList + ")))" );
    // One digit per text is expected. With fewer, the verdicts could not be matched to the texts
    // by index.
    ASSERT_EQ( sVerdicts.size(), STL_ARRAY_SIZE( sTexts ) ) << sVerdicts;

    ASSERT_EQ( ExecDirect( "CREATE TABLE U8 (K INTEGER, V VARCHAR(40))" ), SQL_NO_DATA );
    for( size_t i = 0; i < STL_ARRAY_SIZE( sTexts ); i++ )
    {
        const std::string & sText = sTexts[i];
        bool                sValid = ( sVerdicts[i] == '1' );
        /* the bytes fit the column; or only as many characters as the text has fit it */
        SQLULEN             sWide = 40;
        SQLLEN              sCount = 0;

        for( size_t j = 0; j < sText.size(); j++ )
        {
            // Continuation bytes have the form 10xxxxxx and are skipped, so this counts
            // characters: "caf" with an e acute has 5 bytes and counts as 4.
            sCount += ( ( (unsigned char)sText[j] & 0xC0 ) != 0x80 ) ? 1 : 0;
        }
        // The column is tried with 40, which has room for all the bytes, and with just the number
        // of characters. The lower limit of 1 avoids a column size of zero.
        for( SQLULEN sColumnSize : { sWide, (SQLULEN)std::max<SQLLEN>( sCount, 1 ) } )
        {
            for( SQLSMALLINT sSqlType : { (SQLSMALLINT)SQL_VARCHAR, (SQLSMALLINT)SQL_CHAR,
                                          (SQLSMALLINT)SQL_LONGVARCHAR } )
            {
                // Width adds 0 or 1 and the type adds 0, 2 or 4, so the six runs of a text take
                // the keys from 10 times i to 10 times i plus 5. Text 3 in the narrow CHAR has key
                // 33.
                SQLINTEGER sKey = (SQLINTEGER)( i * 10 + ( sColumnSize == sWide ? 0 : 1 ) +
                                                ( sSqlType == SQL_CHAR ? 2 : 0 ) +
                                                ( sSqlType == SQL_LONGVARCHAR ? 4 : 0 ) );
                SQLLEN     sLength = (SQLLEN)sText.size();

                SCOPED_TRACE( std::to_string( i ) + " in " + std::to_string( sSqlType ) + "(" +
                              std::to_string( sColumnSize ) + ")" );
                // The key and the length are local to one run, so old bindings must go before the
                // next one.
                ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
                ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0,
                                             NULL ), SQL_SUCCESS );
                ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, sSqlType, sColumnSize, 0,
                                             (SQLPOINTER)sText.data(), (SQLLEN)sText.size(), &sLength ),
                           SQL_SUCCESS );
                SQLRETURN sReturn = ExecDirect( "INSERT INTO U8 VALUES (?, ?)" );
                std::string sWhere = " FROM U8 WHERE K = " + std::to_string( sKey );
                if( sValid )
                {
                    EXPECT_EQ( sReturn, SQL_SUCCESS ) << FirstSqlState( SQL_HANDLE_STMT, mStmt );
                    // The value is read as binary, so the comparison sees the stored bytes without
                    // a conversion back to the client's character set.
                    EXPECT_TRUE( WholeValue( mDbc, "SELECT V" + sWhere, SQL_C_BINARY, 64 ) == sText );
                }
                else
                {
                    EXPECT_EQ( sReturn, SQL_ERROR );
                    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "22021" );
                    // No row may exist under this key: the error alone would not show that the
                    // insert was held back.
                    EXPECT_EQ( Scalar( "SELECT COUNT(*)" + sWhere ), "0" );
                }
            }
        }
    }
}

/*
 * SQL_C_WCHAR into CHAR and VARCHAR counts the column size in
 * characters, as SQL_C_CHAR does; rebinding only the C type of a
 * parameter takes the new type's unit, in both directions.
 */
TEST_P( ParamPeerTest, WideTextCountsCharactersAndARebindTakesTheNewUnit )
{
    // One wide character, ended by a zero because the indicator is SQL_NTS. As UTF-8 it has two
    // bytes, so a size of 1 fits only if characters are counted.
    SQLWCHAR   sWide[] = { 0x00E9, 0 };               /* e acute: two bytes of UTF-8 */
    SQLCHAR    sNarrow[] = "\xC3\xA9";
    SQLINTEGER sNumber = 42;
    SQLINTEGER sKey = 0;
    SQLLEN     sNts = SQL_NTS;

    ASSERT_EQ( ExecDirect( "CREATE TABLE WC (K INTEGER, V VARCHAR(4))" ), SQL_NO_DATA );

    struct Bind
    {
        const char * mName;
        SQLSMALLINT  mCType;
        SQLPOINTER   mData;
        SQLSMALLINT  mSqlType;
        // The size is 1 or 2 on purpose: at these sizes counting bytes and counting characters
        // give different outcomes for the values used.
        SQLULEN      mColumnSize;
        const char * mState;    /* "" for success */
        const char * mStored;
    };
    // The order is the test: text and number alternate at the same SQL type and size, so each
    // entry inherits the settings of the one before. The number 42 needs two places and is refused
    // at size 1 with 22001, while the single character is taken before and after it.
    const Bind sBinds[] = {
        { "wide into VARCHAR(1)", SQL_C_WCHAR, sWide, SQL_VARCHAR, 1, "", "\xC3\xA9" },
        { "narrow after wide", SQL_C_CHAR, sNarrow, SQL_VARCHAR, 1, "", "\xC3\xA9" },
        { "a number counts bytes", SQL_C_SLONG, &sNumber, SQL_VARCHAR, 1, "22001", NULL },
        { "narrow after the number", SQL_C_CHAR, sNarrow, SQL_VARCHAR, 1, "", "\xC3\xA9" },
        { "a number once more", SQL_C_SLONG, &sNumber, SQL_VARCHAR, 1, "22001", NULL },
        { "wide after the number", SQL_C_WCHAR, sWide, SQL_VARCHAR, 1, "", "\xC3\xA9" },
        { "a number into VARCHAR(2)", SQL_C_SLONG, &sNumber, SQL_VARCHAR, 2, "", "42" },
        { "wide into VARCHAR(2)", SQL_C_WCHAR, sWide, SQL_VARCHAR, 2, "", "\xC3\xA9" },
        { "wide into CHAR(1)", SQL_C_WCHAR, sWide, SQL_CHAR, 1, "", "\xC3\xA9" },
        { "a number into CHAR(1)", SQL_C_SLONG, &sNumber, SQL_CHAR, 1, "22001", NULL },
        { "wide into CHAR(1) again", SQL_C_WCHAR, sWide, SQL_CHAR, 1, "", "\xC3\xA9" },
    };

    // Prepared once for the whole list, so a stale type from an earlier entry would still be in
    // use if the rebinding were overlooked.
    ASSERT_EQ( Prepare( "INSERT INTO WC VALUES (?, ?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
               SQL_SUCCESS );
    for( const Bind & sBind : sBinds )
    {
        SCOPED_TRACE( sBind.mName );
        // Refused entries use up a key as well, so each entry looks only at its own row.
        sKey++;
        /* only the C type and the buffer change between neighbours of the same size */
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, sBind.mCType, sBind.mSqlType, sBind.mColumnSize, 0,
                                     sBind.mData, 16, &sNts ), SQL_SUCCESS );
        SQLRETURN sReturn = SQLExecute( mStmt );
        if( sBind.mState[0] == '\0' )
        {
            EXPECT_EQ( sReturn, SQL_SUCCESS ) << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << " "
                                              << FirstMessage( SQL_HANDLE_STMT, mStmt );
            // Read as binary, so the two bytes of the character are compared as they were stored.
            EXPECT_EQ( WholeValue( mDbc, "SELECT V FROM WC WHERE K = " + std::to_string( sKey ), SQL_C_BINARY, 64 ),
                       sBind.mStored );
        }
        else
        {
            EXPECT_EQ( sReturn, SQL_ERROR );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sBind.mState );
        }
    }
}

/* An SQL_NUMERIC_STRUCT parameter into a DOUBLE or REAL column: magnitude, sign, APD scale, target. */
struct NumericParamCase
{
    std::string mMagnitude;   /* decimal digits, below 10^38 */
    SQLCHAR     mSign;        /* 1 positive, 0 negative */
    // The value is the magnitude times 10 to the power of minus this scale, so a negative scale
    // makes it larger: magnitude 1 with scale -39 is 1e39.
    SQLSMALLINT mScale;
    SQLSMALLINT mSqlType;
};

/* The struct of a magnitude given as decimal digits. */
SQL_NUMERIC_STRUCT MakeNumericStruct( const NumericParamCase & aCase )
{
    SQL_NUMERIC_STRUCT sNumeric;
    // 128 bits hold up to about 3.4 times 10^38, so any magnitude of up to 38 digits is collected
    // without overflow.
    unsigned __int128  sValue = 0;

    std::memset( &sNumeric, 0, sizeof( sNumeric ) );
    for( char sDigit : aCase.mMagnitude )
    {
        sValue = sValue * 10 + (unsigned)( sDigit - '0' );
    }
    for( int i = 0; i < 16; i++ )
    {
        // The struct wants the lowest byte first on every machine, so the bytes are taken by
        // shifting and not by copying memory. The cast keeps the low eight bits of each shift.
        sNumeric.val[i] = (SQLCHAR)( sValue >> ( 8 * i ) );
    }
    sNumeric.precision = 38;
    // The field is one signed byte, so scales from -128 to 127 fit. The test also sets the scale
    // in the descriptor, which is the one that counts for the value.
    sNumeric.scale = (SQLSCHAR)aCase.mScale;
    sNumeric.sign = aCase.mSign;
    return sNumeric;
}

/* Digits of every count, at exponents across the double's reach or, for REAL, the float's. */
std::vector<NumericParamCase> RandomNumericCases( SQLSMALLINT aSqlType, int aCount )
{
    // The seed is fixed for each type, so every run tests the same values and a failure can be
    // repeated.
    std::mt19937                  sRandom( 1729 + aSqlType );
    std::vector<NumericParamCase> sCases;

    for( int i = 0; i < aCount; i++ )
    {
        // From 1 to 38 digits, the most that a numeric struct is given here.
        int         sDigits = 1 + (int)( sRandom() % 38 );
        // The place of the first digit runs from -44 to 39 for REAL, so some values underflow or
        // overflow a float. For DOUBLE it runs from -127 to 162, which stays well within its
        // range.
        int         sExponent = ( aSqlType == SQL_REAL ) ? -44 + (int)( sRandom() % 84 )
                                                         : -127 + (int)( sRandom() % 290 );
        // The first digit is never zero, so the magnitude really has as many digits as were drawn.
        std::string sMagnitude( 1, (char)( '1' + sRandom() % 9 ) );

        while( (int)sMagnitude.size() < sDigits )
        {
            sMagnitude += (char)( '0' + sRandom() % 10 );
        }
        /* the value is magnitude x 10^-scale, its first digit at 10^exponent */
        int sScale = std::clamp( sDigits - 1 - sExponent, -128, 127 );
        // For example, 5 digits with exponent 2 give scale 2: 12345 becomes 123.45. Limiting the
        // scale to one signed byte moves the exponent of extreme draws: 38 digits at -127 would
        // need 164 and get 127.
        sCases.push_back( { sMagnitude, (SQLCHAR)( sRandom() % 2 ), (SQLSMALLINT)sScale, aSqlType } );
    }
    return sCases;
}

/* The stored value is the double or float nearest to the struct's decimal value, ties to even, as glibc's
 * strtod and strtof read its digits; only a REAL beyond the float's range is refused. */
TEST_P( ParamPeerTest, NumericStructIntoDoubleAndRealIsTheNearestValue )
{
    // The first two entries are 9007199254740993 plus and minus a hundred millionth. They must
    // round apart, to ...994 and ...992, which fails if trailing digits are dropped. The two long
    // REAL entries lie on both sides of the limit where a float rounds to infinity, so the one
    // ending in 256 is stored and the one ending in 257 is refused.
    std::vector<NumericParamCase> sCases = {
        { "900719925474099300000001", 1, 8, SQL_DOUBLE },      /* just above the halfway 2^53 + 1 */
        { "900719925474099299999999", 0, 8, SQL_DOUBLE },
        { "1", 1, 1, SQL_DOUBLE },
        { "123456789012345678901234567890", 0, 40, SQL_DOUBLE },
        { "99999999999999999999999999999999999999", 1, -128, SQL_DOUBLE },
        { "12345678901234567890123456789012345678", 1, 127, SQL_DOUBLE },
        { "31415926535897932384626433832795028841", 0, 37, SQL_DOUBLE },
        { "7", 1, -100, SQL_DOUBLE },
        { "167772170000000001", 1, 10, SQL_REAL },             /* just above the halfway 2^24 + 1 */
        { "16777217", 1, 0, SQL_REAL },
        { "100000005960464477550", 1, 20, SQL_REAL },
        { "34028235677973366163753939545814256", 1, -4, SQL_REAL },
        { "34028235677973366163753939545814257", 1, -4, SQL_REAL },
        { "14", 1, 46, SQL_REAL },
        { "1", 1, 50, SQL_REAL },
        { "1", 0, -39, SQL_REAL },
    };
    for( SQLSMALLINT sType : { SQL_DOUBLE, SQL_REAL } )
    {
        std::vector<NumericParamCase> sRandom = RandomNumericCases( sType, 25 );
        // 25 random values for each type follow the 16 chosen ones, so the loop below runs 66
        // cases and uses the index as key.
        sCases.insert( sCases.end(), sRandom.begin(), sRandom.end() );
    }

    ASSERT_EQ( ExecDirect( "CREATE TABLE F (K INTEGER, D DOUBLE, R REAL)" ), SQL_NO_DATA );
    for( size_t i = 0; i < sCases.size(); i++ )
    {
        const NumericParamCase & sCase = sCases[i];
        // The same value is written as text for the C library, with the negated scale as exponent:
        // scale 8 becomes E-8 and scale -4 becomes E4.
        std::string sText = std::string( sCase.mSign == 0 ? "-" : "" ) + sCase.mMagnitude + "E" +
                            std::to_string( -sCase.mScale );
        SCOPED_TRACE( sText );
        const bool         sIsReal = ( sCase.mSqlType == SQL_REAL );
        SQL_NUMERIC_STRUCT sNumeric = MakeNumericStruct( sCase );
        SQLINTEGER         sKey = (SQLINTEGER)i;
        SQLHDESC           sApd = SQL_NULL_HDESC;
        SQLDOUBLE          sDouble = 0;
        SQLREAL            sReal = 0;
        // These are the expected values. The float is read straight from the text and not narrowed
        // from the double, since rounding twice can end on a neighbour.
        double             sLibcDouble = std::strtod( sText.c_str(), NULL );
        float              sLibcFloat = std::strtof( sText.c_str(), NULL );
        std::string        sInsert = std::string( "INSERT INTO F (K, " ) + ( sIsReal ? "R" : "D" ) + ") VALUES (?, ?)";

        ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sKey, 0, NULL ),
                   SQL_SUCCESS );
        ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_NUMERIC, sCase.mSqlType, 0, 0, &sNumeric,
                                     sizeof( sNumeric ), NULL ), SQL_SUCCESS );
        /* the value's scale is the APD's; setting it unbinds the record, so the data pointer comes last */
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_APP_PARAM_DESC, &sApd, 0, NULL ), SQL_SUCCESS );
        // The number is passed in the pointer argument itself, so it is widened to SQLLEN first to
        // keep the sign of negative scales.
        ASSERT_EQ( SQLSetDescField( sApd, 2, SQL_DESC_SCALE, (SQLPOINTER)(SQLLEN)sCase.mScale, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetDescField( sApd, 2, SQL_DESC_DATA_PTR, &sNumeric, 0 ), SQL_SUCCESS );

        // Only infinity counts as out of range. A REAL too small for a float is expected to be
        // stored as zero, and no DOUBLE in the list can overflow, as the largest is below 1e167.
        if( InsertApproximate( sInsert, ( sIsReal && std::isinf( sLibcFloat ) ) ? "22003" : "" ) == false )
        {
            continue;
        }
        ReadApproximate( sKey, sIsReal, &sDouble, &sReal );

        if( sIsReal )
        {
            // Four bytes are compared, so even a wrong last bit or the sign of a zero fails. The
            // hexadecimal output shows such a difference, which rounded decimals would hide.
            EXPECT_EQ( std::memcmp( &sReal, &sLibcFloat, 4 ), 0 ) << std::hexfloat << sReal << " " << sLibcFloat;
        }
        else
        {
            EXPECT_EQ( std::memcmp( &sDouble, &sLibcDouble, 8 ), 0 ) << std::hexfloat << sDouble << " " << sLibcDouble;
        }
    }
}

INSTANTIATE_TEST_SUITE_P( Wires, ParamPeerTest, ::testing::ValuesIn( PeerWires() ), PeerWireName );

} // namespace
