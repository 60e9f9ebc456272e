/*
 * zliParamDataTest.cpp: data at execution against the test peer: the
 * order in which SQLParamData asks for values, the pieces SQLPutData
 * gathers, and the sequence errors.
 */
#include <cstring>
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zld.h>

using namespace zltest;

namespace
{

// Drives inserts whose values are marked data at execution through the loop of SQLExecDirect or
// SQLExecute, SQLParamData and SQLPutData, once for each wire setting of the peer. An execution
// that still needs values answers SQL_NEED_DATA. Each SQLParamData then names the next value by
// the pointer bound for it, and the last one finishes the execution. The fixture creates the empty
// table L, and the tests read it back to see what was stored. Some checks cast the handle to the
// driver's own statement struct to see its state, the value being asked for and the buffer that
// gathers the pieces. Indicators are bound by address, so they must stay alive until the execution
// has ended.
class ParamDataTest : public StmtPeerTest, public ::testing::WithParamInterface<PeerWire>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        // Byte order and packet size come from the suite parameter, so every test body runs once
        // for each entry of PeerWires() with the same expectations.
        return { "--byte-order", GetParam().mByteOrder, "--packet-size", GetParam().mPacketSize };
    }

    void SetUp() override
    {
        StmtPeerTest::SetUp();
        // Creating a table answers SQL_NO_DATA here, not SQL_SUCCESS. B is wide enough for the
        // 10008 bytes that the test of pieces gathers.
        ASSERT_EQ( ExecDirect( "CREATE TABLE L (A INTEGER, B VARCHAR(20000))" ), SQL_NO_DATA );
    }

    zldDescRec * ApdRec( stlInt32 aNumber )
    {
        // The cast works only because mStmt is the driver's own struct. The record belongs to the
        // descriptor, so callers read it and don't free it.
        zldDescRec * sRec = NULL;

        EXPECT_EQ( zldDescFindRec( &( (zlsStmt *)mStmt )->mApd, aNumber, &sRec ), STL_SUCCESS );
        return sRec;
    }

    // Bound as value pointers for data at execution, so only their addresses count: SQLParamData
    // hands them back, and two distinct ones tell parameter 1 from parameter 2.
    SQLCHAR mToken1[4] = { 0 };
    SQLCHAR mToken2[4] = { 0 };
};

TEST_P( ParamDataTest, TwoParametersOfTwoRowsAreAskedParameterByParameter )
{
    // SQL_LEN_DATA_AT_EXEC( 3 ) is -103 and SQL_DATA_AT_EXEC is -2. Both forms are mixed in one
    // array because either must make the driver ask for the value.
    SQLLEN     sInd1[2] = { SQL_DATA_AT_EXEC, SQL_LEN_DATA_AT_EXEC( 3 ) };
    SQLLEN     sInd2[2] = { SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC };
    SQLPOINTER sToken = NULL;
    std::vector<std::pair<SQLPOINTER, stlInt64>> sAsked;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 0, 0, mToken1, 0, sInd1 ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 100, 0, mToken2, 0, sInd2 ),
               SQL_SUCCESS );

    ASSERT_EQ( ExecDirect( "INSERT INTO L VALUES (?, ?)" ), SQL_NEED_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( StmtState(), ZLS_STATE_S8 );

    const char * sPieces[2][2] = { { "11", "12" }, { "first", "second" } };
    SQLRETURN    sReturn;
    // The first SQLParamData opens the first value. Each later one closes the value just put and
    // opens the next, and the one after the fourth value runs the insert and returns its result.
    while( ( sReturn = SQLParamData( mStmt, &sToken ) ) == SQL_NEED_DATA )
    {
        // Both rows of a parameter give the same token, so the test takes parameter and row, each
        // counted from 1, out of the statement. Parameter 2 of row 1 is noted as 21.
        stlInt32 sParam = ( (zlsStmt *)mStmt )->mDaeParamNo;
        stlInt64 sRow = ( (zlsStmt *)mStmt )->mDaeRowNo;

        sAsked.push_back( { sToken, sParam * 10 + sRow } );
        ASSERT_EQ( SQLPutData( mStmt, (SQLPOINTER)sPieces[sParam - 1][sRow - 1], SQL_NTS ), SQL_SUCCESS );
        // Two parameters of two rows make four values; a driver that keeps asking stops here and
        // doesn't loop forever.
        ASSERT_EQ( sAsked.size() <= 4, true );
    }
    EXPECT_EQ( sReturn, SQL_SUCCESS ) << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    std::vector<std::pair<SQLPOINTER, stlInt64>> sExpected = {
        { mToken1, 11 }, { mToken1, 12 }, { mToken2, 21 }, { mToken2, 22 } };
    // Both rows of parameter 1 come before any of parameter 2. The table check after it shows that
    // the values were still put together by row.
    EXPECT_EQ( sAsked, sExpected );
    EXPECT_EQ( Scalar( "SELECT GROUP_CONCAT(A || ':' || B, ',') FROM L" ), "11:first,12:second" );
}

TEST_P( ParamDataTest, PiecesOfOneValueArriveAsOne )
{
    SQLLEN     sInd = SQL_DATA_AT_EXEC;
    SQLPOINTER sToken = NULL;
    std::string sLong( 10000, 'x' );

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 0, 0, mToken1, 0, &sInd ),
               SQL_SUCCESS );
    ASSERT_EQ( Prepare( "INSERT INTO L (B) VALUES (?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_NEED_DATA );
    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_NEED_DATA );
    EXPECT_EQ( sToken, (SQLPOINTER)mToken1 );

    /* the buffer grows to what the pieces need, then to twice its size */
    const struct
    {
        const char * mData;
        SQLLEN       mLength;
        stlInt64     mHeld;
        stlInt64     mCapacity;
    } sPieces[] = {
        { "hello", 5, 5, 6 },
        { sLong.c_str(), 10000, 10005, 10006 },
        { "end", 3, 10008, 20012 },
    };
    // Traced: 5 bytes need 6, one more than is held. 10005 bytes need 10006, which is above twice
    // 6, so exactly that is taken. 10008 bytes need 10009, which is below twice 10006, so the
    // capacity doubles to 20012.
    for( const auto & sPiece : sPieces )
    {
        ASSERT_EQ( SQLPutData( mStmt, (SQLPOINTER)sPiece.mData, sPiece.mLength ), SQL_SUCCESS );
        // Index 0 is the first row of the parameter set, the only one here.
        EXPECT_EQ( ApdRec( 1 )->mPutDataLengths[0], sPiece.mHeld );
        EXPECT_EQ( ApdRec( 1 )->mPutDataCapacities[0], sPiece.mCapacity );
    }

    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_SUCCESS )
        << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Scalar( "SELECT LENGTH(B) FROM L" ), "10008" );
    // The seams are checked: character 6 is the first x after "hello", and characters 10004 to
    // 10008 are the last two x and "end".
    EXPECT_EQ( Scalar( "SELECT SUBSTR(B, 1, 6) || SUBSTR(B, 10004) FROM L" ), "hellox" "xxend" );
}

// One statement is led through the whole sequence, and each refused call must leave it where it
// was. The order of the steps matters, since every expected error depends on the state the step
// before it left.
TEST_P( ParamDataTest, SequenceAndPieceErrors )
{
    SQLLEN     sIndText = SQL_DATA_AT_EXEC;
    SQLLEN     sIndLong = SQL_DATA_AT_EXEC;
    SQLINTEGER sValue = 5;
    SQLPOINTER sToken = NULL;

    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, mToken1, 0, &sIndLong ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mToken2, 0, &sIndText ),
               SQL_SUCCESS );

    // Nothing has been executed yet, so no value is awaited and both calls are sequence errors,
    // each with its own text.
    EXPECT_EQ( SQLParamData( mStmt, &sToken ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Function sequence error : The previous function call was not a call to SQLExecDirect, SQLExecute, "
               "SQLBulkOperations, or SQLSetPos where the return code was SQL_NEED_DATA, or the previous function call "
               "was a call to SQLPutData." );
    EXPECT_EQ( SQLPutData( mStmt, &sValue, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Function sequence error : The previous function call was not a call to SQLPutData or SQLParamData." );

    ASSERT_EQ( ExecDirect( "INSERT INTO L VALUES (?, ?)" ), SQL_NEED_DATA );
    // While values are awaited a new execution is refused, and so is SQLPutData before the first
    // SQLParamData. The pending insert survives both, as the next SQLParamData shows.
    EXPECT_EQ( ExecDirect( "INSERT INTO L VALUES (1, 'a')" ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    EXPECT_EQ( SQLPutData( mStmt, &sValue, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );

    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_NEED_DATA );
    EXPECT_EQ( SQLParamData( mStmt, &sToken ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Function sequence error : The previous function call was a call to SQLParamData." );
    EXPECT_EQ( StmtState(), ZLS_STATE_S9 );

    /* the argument checks of SQLPutData */
    EXPECT_EQ( SQLPutData( mStmt, NULL, 4 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY009" );
    // -7 is neither a length nor one of the special indicator values. Neither refused call uses up
    // the parameter, so the put that follows still succeeds.
    EXPECT_EQ( SQLPutData( mStmt, &sValue, -7 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY090" );

    /* a fixed-size value comes in one piece */
    ASSERT_EQ( SQLPutData( mStmt, &sValue, 0 ), SQL_SUCCESS );
    // The put before this one gave length 0 and was taken as the whole integer, because the C type
    // fixes the size. A second piece therefore has nothing to add to.
    EXPECT_EQ( SQLPutData( mStmt, &sValue, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY019" );

    /* nothing follows a NULL */
    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_NEED_DATA );
    EXPECT_EQ( sToken, (SQLPOINTER)mToken2 );
    ASSERT_EQ( SQLPutData( mStmt, NULL, SQL_NULL_DATA ), SQL_SUCCESS );
    EXPECT_EQ( SQLPutData( mStmt, (SQLPOINTER)"a", 1 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY020" );

    // None of the errors above cancelled the execution: it ends normally with the 5 and the NULL.
    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Scalar( "SELECT A || ':' || IFNULL(B, 'null') FROM L" ), "5:null" );
}

TEST_P( ParamDataTest, IgnoredRowsAndParametersBeyondTheCountAreNeverAsked )
{
    SQLLEN       sInd[3] = { SQL_NULL_DATA, SQL_DATA_AT_EXEC, SQL_NULL_DATA };
    SQLUSMALLINT sOperation[3] = { SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED };
    SQLLEN       sExtra = SQL_DATA_AT_EXEC;
    SQLPOINTER   sToken = NULL;

    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_OPERATION_PTR, sOperation, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mToken1, 0, sInd ),
               SQL_SUCCESS );
    // Row 2 is marked for data at execution but ignored, so the call answers SQL_SUCCESS at once
    // and never SQL_NEED_DATA. The two NULL rows are stored.
    EXPECT_EQ( ExecDirect( "INSERT INTO L (B) VALUES (?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM L" ), "2" );

    /* the statement has one marker: a second data-at-execution parameter is not its */
    ASSERT_EQ( SQLFreeStmt( mStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    // Dropping the parameters doesn't drop the statement attributes, so the array size and the
    // operation array are put back by hand.
    ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PARAM_OPERATION_PTR, NULL, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mToken1, 0, &sInd[0] ),
               SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, mToken2, 0, &sExtra ),
               SQL_SUCCESS );
    EXPECT_EQ( ExecDirect( "INSERT INTO L (B) VALUES (?)" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    // The error confirms that no value is awaited for parameter 2. The count rises from 2 to 3 by
    // the one row just inserted.
    EXPECT_EQ( SQLParamData( mStmt, &sToken ), SQL_ERROR );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM L" ), "3" );
}

/* Character and binary data read their length; a fixed-size C type reads none (ParamPeerTest has it). */
TEST_P( ParamDataTest, NegativeLengthsAreRefusedBeforeAnyConversion )
{
    const struct
    {
        const char * mName;
        SQLSMALLINT  mCType;
        bool         mWithData;
        SQLLEN       mLength;
        const char * mSqlState;
    } sCases[] = {
        { "text, -7", SQL_C_CHAR, true, -7, "HY090" },
        { "wide text, SQL_NO_TOTAL", SQL_C_WCHAR, true, SQL_NO_TOTAL, "HY090" },
        { "binary, -99", SQL_C_BINARY, true, -99, "HY090" },
        { "no data, SQL_NTS", SQL_C_CHAR, false, SQL_NTS, "HY090" },
        { "no data, 4", SQL_C_CHAR, false, 4, "HY090" },
        { "default parameter", SQL_C_CHAR, true, SQL_DEFAULT_PARAM, "07S01" },
        { "integer default parameter", SQL_C_SLONG, true, SQL_DEFAULT_PARAM, "07S01" },
    };
    // One integer serves as the buffer for every C type, since each case must be refused for its
    // length before the bytes are converted.
    SQLINTEGER sValue = 1;

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        SQLLEN sInd = sCase.mLength;
        // The indicator lives only for one round, so every round binds the parameter again before
        // it executes.
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, sCase.mCType, SQL_INTEGER, 0, 0,
                                     sCase.mWithData ? &sValue : NULL, 4, &sInd ), SQL_SUCCESS );
        EXPECT_EQ( ExecDirect( "INSERT INTO L (A) VALUES (?)" ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sCase.mSqlState );
    }
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM L" ), "0" );
}

INSTANTIATE_TEST_SUITE_P( Wires, ParamDataTest, ::testing::ValuesIn( PeerWires() ), PeerWireName );

} // namespace
