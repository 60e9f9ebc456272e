/*
 * zldDiagTest.cpp: diagnostic records made from a call's error stack and
 * read with SQLGetDiagRec, SQLGetDiagField, SQLError and their wide forms.
 */
#include <cstring>
#include <zlTestSupport.h>
#include <zld.h>
#include <zlc.h>
#include <zlv.h>

using namespace zltest;

namespace
{

// The comparisons of whole messages build their expected text on this, so a changed prefix in the
// library needs a change here alone.
const std::string PREFIX = "[BRISKWARE][ODBC][VELLUMBASE]";

/* What a call on the handle leaves: the entries pushed in this order, then the records made. */
void AddErrors( SQLSMALLINT                     aHandleType,
                SQLHANDLE                       aHandle,
                std::initializer_list<stlInt32> aCodes,
                stlInt64                        aRow = -1,
                stlInt32                        aColumn = -1 )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( stlInt32 sCode : aCodes )
    {
        // Every entry carries the same detail and argument. Only a message with a place for the
        // argument shows it: 19061 reads "property : [KEY]", while 19009 reads "Function sequence
        // error : detail" without it.
        stlPushError( STL_ERROR_LEVEL_ABORT, sCode, "detail", &sErrorStack, "KEY" );
    }
    // An ASSERT in a void helper ends the helper only; the calling test goes on after a failure
    // here.
    ASSERT_EQ( zldDiagAdds( aHandleType, aHandle, aRow, aColumn, &sErrorStack ), STL_SUCCESS );
    // Making the records also empties the stack, so no entry is left over to be recorded a second
    // time.
    EXPECT_EQ( stlGetErrorStackDepth( &sErrorStack ), 0 );
}

// The native codes in record order, so that one comparison of vectors checks the number of records
// and their order together. An area without records gives an empty vector.
std::vector<SQLINTEGER> Natives( SQLSMALLINT aHandleType, SQLHANDLE aHandle )
{
    std::vector<SQLINTEGER> sNatives;

    for( const DiagRecord & sRecord : GetDiagRecords( aHandleType, aHandle ) )
    {
        sNatives.push_back( sRecord.mNative );
    }
    return sNatives;
}

using DiagTest = ConnectedFixture;

TEST_F( DiagTest, NewestErrorOfTheCallIsRecordOne )
{
    // The stack is read from its top: 19012 was pushed last and becomes record 1, and 19009,
    // pushed first, becomes record 3.
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009, 19001, 19012 } );

    EXPECT_EQ( Natives( SQL_HANDLE_STMT, mStmt ), ( std::vector<SQLINTEGER>{ 19012, 19001, 19009 } ) );
}

/*
 * The records of an array's rows are made while it runs, the call's own
 * once it ended: those that belong to no row come first, as ODBC orders
 * them, each group in the order made.
 */
TEST_F( DiagTest, RecordsOfNoRowComeBeforeThoseOfARow )
{
    struct Add
    {
        stlInt32 mCode;
        // A row of -1 marks a record that belongs to no row.
        stlInt64 mRow;
    };
    struct Case
    {
        const char *            mName;
        std::vector<Add>        mAdds;
        std::vector<SQLINTEGER> mNatives;
    };
    // In the first case 19063 is made last but has row -1, so it moves ahead of 19032 and 19033,
    // which keep their order. In the fourth, 19063 passes 19033 but stays behind 19032, which has
    // no row either. The codes within a case differ, as a repeated code with a row of -1 on either
    // side would be dropped and not ordered.
    const Case sCases[] = {
        { "the call's error after its rows'", { { 19032, 2 }, { 19033, 4 }, { 19063, -1 } }, { 19063, 19032, 19033 } },
        { "rows only", { { 19032, 2 }, { 19033, 4 } }, { 19032, 19033 } },
        { "no rows", { { 19032, -1 }, { 19033, -1 } }, { 19032, 19033 } },
        { "two of no row around a row's", { { 19032, -1 }, { 19033, 3 }, { 19063, -1 } }, { 19032, 19063, 19033 } },
        { "a row's after the call's", { { 19063, -1 }, { 19032, 1 } }, { 19063, 19032 } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // The cases share one statement, so records left by the case before would be counted with
        // this one's.
        ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
        for( const Add & sAdd : sCase.mAdds )
        {
            // The row is an argument of zldDiagAdds and holds for the whole stack, so entries of
            // different rows take a call each.
            AddErrors( SQL_HANDLE_STMT, mStmt, { sAdd.mCode }, sAdd.mRow, -1 );
        }
        EXPECT_EQ( Natives( SQL_HANDLE_STMT, mStmt ), sCase.mNatives );
    }
}

TEST_F( DiagTest, RepeatOfTheLastRecordsCodeIsDroppedUnlessRowOrColumnDiffer )
{
    struct Case
    {
        stlInt64 mFirstRow;
        stlInt32 mFirstColumn;
        stlInt64 mSecondRow;
        stlInt32 mSecondColumn;
        // 1 when the second record is dropped as a repeat, 2 when both are kept.
        size_t   mRecords;
    };
    // Both adds use code 19032, so row and column alone decide. With 3,1 then 4,1 both rows are
    // known and differ, which keeps both records; with 3,1 then -1,-1 the rows differ as well, but
    // the negative one makes it a repeat.
    const Case sCases[] = {
        { -1, -1, -1, -1, 1 },   /* the entry points pass -1 */
        { 3, 1, -1, -1, 1 },     /* a negative row on either side drops it */
        { -1, -1, 3, 1, 1 },
        { 3, 1, 3, 1, 1 },       /* the same row and column */
        { 3, 1, 4, 1, 2 },       /* another row */
        { 3, 1, 3, 2, 2 },       /* another column */
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mSecondRow );
        ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
        AddErrors( SQL_HANDLE_STMT, mStmt, { 19032 }, sCase.mFirstRow, sCase.mFirstColumn );
        AddErrors( SQL_HANDLE_STMT, mStmt, { 19032 }, sCase.mSecondRow, sCase.mSecondColumn );
        EXPECT_EQ( GetDiagRecords( SQL_HANDLE_STMT, mStmt ).size(), sCase.mRecords );
    }

    /* only the last record is compared: an earlier one of the same code does not drop */
    ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
    // Taken from the top of the stack, the second 19032 is compared with 19001, the record just
    // before it, and is therefore kept.
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19032, 19001, 19032 } );
    EXPECT_EQ( Natives( SQL_HANDLE_STMT, mStmt ), ( std::vector<SQLINTEGER>{ 19032, 19001, 19032 } ) );
}

// The entries are pushed by hand because AddErrors gives each one both a detail and an argument.
// Here one has a detail only, one has neither, and one has an argument without a detail.
TEST_F( DiagTest, MessageIsPrefixMessageDetailAndNewline )
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, 19009, "the detail", &sErrorStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, 19038, NULL, &sErrorStack );
    stlPushError( STL_ERROR_LEVEL_ABORT, 19061, NULL, &sErrorStack, "CS_MODE" );
    ASSERT_EQ( zldDiagAdds( SQL_HANDLE_DBC, mDbc, -1, -1, &sErrorStack ), STL_SUCCESS );

    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_DBC, mDbc );
    ASSERT_EQ( sRecords.size(), 3u );
    // Records come in reverse of the pushes, so record 1 is 19061. The blank before the newline
    // belongs to the message text itself; without a detail no " : " follows it.
    EXPECT_EQ( sRecords[0].mMessage, PREFIX + "Invalid 'odbc.ini' specification. property : [CS_MODE] \n" );
    EXPECT_EQ( sRecords[1].mMessage, PREFIX + "Communication link failure\n" );
    EXPECT_EQ( sRecords[2].mMessage, PREFIX + "Function sequence error : the detail\n" );
    EXPECT_EQ( sRecords[2].mSqlState, "HY010" );
}

TEST_F( DiagTest, RecordNumberOutsideTheRecordsIsErrorOrNoData )
{
    // Five characters of SQLSTATE and the terminator.
    SQLCHAR     sState[6];
    SQLCHAR     sMessage[64];
    SQLINTEGER  sNative;
    SQLSMALLINT sLength;

    // One record only, so that 1 is the last valid number and 2 the first one past the end.
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009 } );

    // A record number below 1 is an error of the call, whereas one past the last record is the
    // normal end of a loop over the records and gives SQL_NO_DATA.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 0, sState, &sNative, sMessage, 64, &sLength ), SQL_ERROR );
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, -1, sState, &sNative, sMessage, 64, &sLength ), SQL_ERROR );
    // The negative buffer length is refused although record 1 exists.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, sState, &sNative, sMessage, -1, &sLength ), SQL_ERROR );
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 2, sState, &sNative, sMessage, 64, &sLength ), SQL_NO_DATA );
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, NULL, 1, sState, &sNative, sMessage, 64, &sLength ),
               SQL_INVALID_HANDLE );
    // The handle is a valid statement, but the type passed with it says connection: the two must
    // agree.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_DBC, mStmt, 1, sState, &sNative, sMessage, 64, &sLength ),
               SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLGetDiagRec( 9, mStmt, 1, sState, &sNative, sMessage, 64, &sLength ), SQL_INVALID_HANDLE );
    // The refused calls have left the record in place, and the same arguments with a valid number
    // and length read it.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, sState, &sNative, sMessage, 64, &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sNative, 19009 );
}

TEST_F( DiagTest, ShortMessageBufferGetsATerminatedPrefixAndTheFullLength )
{
    SQLCHAR     sMessage[10];
    SQLSMALLINT sLength = 0;
    std::string sFull;

    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009 } );
    sFull = GetDiagRecords( SQL_HANDLE_STMT, mStmt )[0].mMessage;

    // The fill leaves no zero byte in the buffer, so the terminator that ends the string below
    // must have been written by the call.
    memset( sMessage, 'x', sizeof( sMessage ) );
    // The SQLSTATE and native code pointers may be NULL when the caller wants the message only.
    EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 1, NULL, NULL, sMessage, 10, &sLength ),
               SQL_SUCCESS_WITH_INFO );
    // Ten bytes of room hold nine characters and the terminator.
    EXPECT_EQ( std::string( (char *)sMessage ), sFull.substr( 0, 9 ) );
    // The length is that of the whole message without its terminator, not of the part copied, so a
    // caller can size a second buffer from it.
    EXPECT_EQ( sLength, (SQLSMALLINT)sFull.size() );

    /* the call leaves the area's return code alone */
    SQLRETURN sReturnCode = 99;
    // The variable starts at 99 so that a call which wrote nothing would show. The
    // SQL_SUCCESS_WITH_INFO returned by the read above must not turn up here, since reading
    // diagnostics does not count as the handle's last call.
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_RETURNCODE, &sReturnCode, 0, NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( sReturnCode, SQL_SUCCESS );
}

TEST_F( DiagTest, UnderOdbcTwoTheHyClassReadsS1 )
{
    struct Case { SQLINTEGER mVersion; const char * mState; };
    const Case sCases[] = { { SQL_OV_ODBC2, "S1010" }, { SQL_OV_ODBC3, "HY010" } };

    for( const Case & sCase : sCases )
    {
        SQLCHAR     sState[6];
        SQLINTEGER  sNative;
        SQLCHAR     sMessage[256];
        SQLSMALLINT sLength;

        SCOPED_TRACE( sCase.mVersion );
        ( (zlnEnv *)mEnv )->mOdbcVersion = sCase.mVersion;
        ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
        // Record 1 is 19038 with state 08S01 and record 2 is 19009, the one of the HY class. 19038
        // also marks the connection as broken, so mBroken is put back after the loop.
        AddErrors( SQL_HANDLE_STMT, mStmt, { 19009, 19038 } );

        EXPECT_EQ( SQLGetDiagRec( SQL_HANDLE_STMT, mStmt, 2, sState, &sNative, sMessage, 256, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sState, sCase.mState );
        EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 2, SQL_DIAG_SQLSTATE, sState, 6, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sState, sCase.mState );
        // SQLError keeps a walk of its own: it begins at record 1 although record 2 was read twice
        // above. 08S01 is the same under both versions; the second call reaches the state that
        // changes.
        EXPECT_EQ( SQLError( SQL_NULL_HENV, SQL_NULL_HDBC, mStmt, sState, &sNative, sMessage, 256, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sState, "08S01" );
        EXPECT_EQ( SQLError( SQL_NULL_HENV, SQL_NULL_HDBC, mStmt, sState, &sNative, sMessage, 256, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sState, sCase.mState );
    }
    ( (zlnEnv *)mEnv )->mOdbcVersion = SQL_OV_ODBC3;
    ( (zlcDbc *)mDbc )->mBroken = STL_FALSE;
}

TEST_F( DiagTest, SqlErrorReturnsEachRecordOnceThenNoData )
{
    SQLCHAR     sState[6];
    SQLINTEGER  sNative = 0;
    SQLCHAR     sMessage[256];
    SQLSMALLINT sLength;

    AddErrors( SQL_HANDLE_DBC, mDbc, { 19001, 19007, 19009 } );

    // The reverse of the order pushed, as each call moves on from the newest record to the next
    // older one.
    for( SQLINTEGER sExpected : { 19009, 19007, 19001 } )
    {
        EXPECT_EQ( SQLError( mEnv, mDbc, SQL_NULL_HSTMT, sState, &sNative, sMessage, 256, &sLength ), SQL_SUCCESS );
        EXPECT_EQ( sNative, sExpected );
    }
    // The end of the walk is stable: further calls neither start again at record 1 nor fail.
    for( int i = 0; i < 3; i++ )
    {
        EXPECT_EQ( SQLError( mEnv, mDbc, SQL_NULL_HSTMT, sState, &sNative, sMessage, 256, &sLength ),
                   SQL_NO_DATA );
    }

    /* a later call that records clears the area, and the walk starts again */
    ASSERT_EQ( zldDiagClear( SQL_HANDLE_DBC, mDbc, NULL ), STL_SUCCESS );
    AddErrors( SQL_HANDLE_DBC, mDbc, { 19012 } );
    EXPECT_EQ( SQLError( mEnv, mDbc, SQL_NULL_HSTMT, sState, &sNative, sMessage, 256, &sLength ), SQL_SUCCESS );
    EXPECT_EQ( sNative, 19012 );

    // With no handle at all there is no area to read.
    EXPECT_EQ( SQLError( SQL_NULL_HENV, SQL_NULL_HDBC, SQL_NULL_HSTMT, sState, &sNative, sMessage, 256, &sLength ),
               SQL_INVALID_HANDLE );
    // A connection passed in the place of the statement is rejected, not read as a connection.
    EXPECT_EQ( SQLError( mEnv, mDbc, mDbc, sState, &sNative, sMessage, 256, &sLength ), SQL_INVALID_HANDLE );
    // With only the environment given, its own area is read. That area has no records, as the next
    // call shows, so the negative length is checked before a record is looked for.
    EXPECT_EQ( SQLError( mEnv, SQL_NULL_HDBC, SQL_NULL_HSTMT, sState, &sNative, sMessage, -1, &sLength ),
               SQL_ERROR );
    EXPECT_EQ( SQLError( mEnv, SQL_NULL_HDBC, SQL_NULL_HSTMT, sState, &sNative, sMessage, 256, &sLength ),
               SQL_NO_DATA );
}

TEST_F( DiagTest, OriginIsOdbcForOdbcDefinedStatesAndIsoOtherwise )
{
    struct Case { stlInt32 mCode; const char * mState; const char * mOrigin; };
    // The class alone does not settle the origin: HY000 and HY010 give ISO 9075, while HYT00 and
    // HY110 of the same class give ODBC 3.0. The class origin and the subclass origin are expected
    // to be equal for each state.
    const Case sCases[] = {
        { 19021, "HY000", "ISO 9075" }, { 19057, "HYT00", "ODBC 3.0" }, { 19038, "08S01", "ODBC 3.0" },
        { 19027, "01S01", "ISO 9075" }, { 19054, "01S02", "ODBC 3.0" }, { 19003, "IM001", "ODBC 3.0" },
        { 19043, "IM012", "ODBC 3.0" }, { 19009, "HY010", "ISO 9075" }, { 19042, "HY110", "ODBC 3.0" },
    };

    for( const Case & sCase : sCases )
    {
        SQLCHAR     sText[16];
        SQLSMALLINT sLength = 0;

        SCOPED_TRACE( sCase.mState );
        ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
        // The records are added directly and not through an entry point, so the cases after 19038
        // still work on the connection it has marked as broken. The flag is put back after the
        // loop.
        AddErrors( SQL_HANDLE_STMT, mStmt, { sCase.mCode } );
        EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_SQLSTATE, sText, 16, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mState );
        EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_CLASS_ORIGIN, sText, 16, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mOrigin );
        EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_SUBCLASS_ORIGIN, sText, 16, &sLength ),
                   SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mOrigin );
    }
    ( (zlcDbc *)mDbc )->mBroken = STL_FALSE;
}

TEST_F( DiagTest, FieldChecksByHandleStateAndIdentifier )
{
    struct Case
    {
        SQLSMALLINT mHandleType;
        // Written into the statement for each case, but of no effect on the connection's cases,
        // which read another handle.
        stlInt16    mStmtState;
        SQLSMALLINT mRecNumber;
        SQLSMALLINT mIdentifier;
        SQLSMALLINT mBufferLength;
        SQLRETURN   mReturn;
    };
    // The row counts exist on statements only, and SQL_DIAG_ROW_COUNT also depends on the state:
    // S1, S3 and S8 refuse it and S4 gives it, while the dynamic function code can be read in S1.
    // SQL_DIAG_NATIVE is a field of a record, so record 0 is an error and record 2 of one is
    // SQL_NO_DATA. A message read into 0 bytes is a truncation, not an error; a length of -1 is an
    // error.
    const Case sCases[] = {
        { SQL_HANDLE_DBC,  ZLS_STATE_S1, 0, SQL_DIAG_ROW_COUNT,             0,  SQL_ERROR },
        { SQL_HANDLE_DBC,  ZLS_STATE_S1, 0, SQL_DIAG_DYNAMIC_FUNCTION,      16, SQL_ERROR },
        { SQL_HANDLE_DBC,  ZLS_STATE_S1, 0, SQL_DIAG_CURSOR_ROW_COUNT,      0,  SQL_ERROR },
        { SQL_HANDLE_DBC,  ZLS_STATE_S1, 0, SQL_DIAG_NUMBER,                0,  SQL_SUCCESS },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 0, SQL_DIAG_ROW_COUNT,             0,  SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S3, 0, SQL_DIAG_ROW_COUNT,             0,  SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S8, 0, SQL_DIAG_ROW_COUNT,             0,  SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S4, 0, SQL_DIAG_ROW_COUNT,             0,  SQL_SUCCESS },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 0, SQL_DIAG_DYNAMIC_FUNCTION_CODE, 0,  SQL_SUCCESS },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 0, SQL_DIAG_NATIVE,                0,  SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 1, SQL_DIAG_MESSAGE_TEXT,          -1, SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 2, SQL_DIAG_NATIVE,                0,  SQL_NO_DATA },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 1, SQL_DIAG_NATIVE,                0,  SQL_SUCCESS },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 1, 999,                            0,  SQL_ERROR },
        { SQL_HANDLE_STMT, ZLS_STATE_S1, 1, SQL_DIAG_MESSAGE_TEXT,          0,  SQL_SUCCESS_WITH_INFO },
    };

    // One record on each handle, so that record 1 exists and record 2 does not.
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009 } );
    AddErrors( SQL_HANDLE_DBC, mDbc, { 19009 } );

    for( const Case & sCase : sCases )
    {
        // Aligned for the widest numeric field and large enough for the longest buffer length in
        // the table, 16 bytes.
        SQLLEN      sValue[4] = { 0, 0, 0, 0 };
        SQLSMALLINT sLength;
        SQLHANDLE   sHandle = ( sCase.mHandleType == SQL_HANDLE_DBC ) ? (SQLHANDLE)mDbc : (SQLHANDLE)mStmt;

        // The state is set by hand and not reached through calls, so it has to go back to S1 once
        // the loop is done.
        SCOPED_TRACE( ::testing::Message() << sCase.mIdentifier << " in state " << sCase.mStmtState );
        ( (zlsStmt *)mStmt )->mStmtState = sCase.mStmtState;
        EXPECT_EQ( SQLGetDiagField( sCase.mHandleType, sHandle, sCase.mRecNumber, sCase.mIdentifier,
                                    sValue, sCase.mBufferLength, &sLength ), sCase.mReturn );
    }
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( DiagTest, HeaderFieldsCarryTheAreasCounts )
{
    SQLINTEGER sNumber = 0;
    // The counts are SQLLEN while the number of records and the function code are SQLINTEGER. The
    // call gets an untyped pointer, so each variable must have the width of its field.
    SQLLEN     sRowCount = 0;
    SQLLEN     sCursorRowCount = 0;
    SQLINTEGER sCode = 0;
    SQLCHAR    sText[64];

    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009, 19001 } );
    zldDiagSetRowCount( &( (zlsStmt *)mStmt )->mDiag, 42 );
    // 27 is the library's own statement kind, not an ODBC code; the setter translates it to
    // SQL_DIAG_SELECT_CURSOR and its text. The state is then moved to S5 because S1 refuses the
    // row count.
    zldDiagSetDynamicFunctionCode( &( (zlsStmt *)mStmt )->mDiag, 27 );
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S5;

    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_NUMBER, &sNumber, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sNumber, 2 );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_ROW_COUNT, &sRowCount, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRowCount, 42 );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_CURSOR_ROW_COUNT, &sCursorRowCount, 0, NULL ),
               SQL_SUCCESS );
    // The variable starts at 0, so the -1 comes from the area, in which this test sets no cursor
    // row count.
    EXPECT_EQ( sCursorRowCount, -1 );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_DYNAMIC_FUNCTION_CODE, &sCode, 0, NULL ),
               SQL_SUCCESS );
    EXPECT_EQ( sCode, SQL_DIAG_SELECT_CURSOR );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_DYNAMIC_FUNCTION, sText, 64, NULL ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "SELECT CURSOR" );

    /* a clear of an area with records resets the counts */
    ASSERT_EQ( zldDiagClear( SQL_HANDLE_STMT, mStmt, NULL ), STL_SUCCESS );
    // The statement is still in S5, so the field can be read and a count of 0 is told apart from a
    // refusal.
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_ROW_COUNT, &sRowCount, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sRowCount, 0 );
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST( DiagDynamicFunctionTest, StatementKindsMapToOdbcCodesAndTexts )
{
    struct Case { stlInt32 mKind; stlInt32 mCode; const char * mText; };
    // The kinds are the library's numbering and the codes are ODBC's: kind 12 becomes
    // SQL_DIAG_DELETE_WHERE. 29 and -1 stand for kinds without a mapping, which must give code 0
    // and not read outside a table.
    const Case sCases[] = {
        { 0, SQL_DIAG_ALTER_DOMAIN, "ALTER DOMAIN" }, { 1, SQL_DIAG_ALTER_TABLE, "ALTER TABLE" },
        { 2, SQL_DIAG_CALL, "CALL" }, { 7, SQL_DIAG_CREATE_INDEX, "CREATE INDEX" },
        { 9, SQL_DIAG_CREATE_TABLE, "CREATE TABLE" }, { 12, SQL_DIAG_DELETE_WHERE, "DELETE WHERE" },
        { 17, SQL_DIAG_DROP_INDEX, "DROP INDEX" }, { 22, SQL_DIAG_DYNAMIC_DELETE_CURSOR, "DYNAMIC DELETE CURSOR" },
        { 25, SQL_DIAG_INSERT, "INSERT" }, { 27, SQL_DIAG_SELECT_CURSOR, "SELECT CURSOR" },
        { 28, SQL_DIAG_UPDATE_WHERE, "UPDATE WHERE" }, { 29, 0, "" }, { -1, 0, "" },
    };
    // A bare area without a handle is enough, as the setter writes both members that are compared.
    zldDiag sDiag;

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mKind );
        zldDiagSetDynamicFunctionCode( &sDiag, sCase.mKind );
        EXPECT_EQ( sDiag.mDynamicFunctionCode, sCase.mCode );
        EXPECT_STREQ( sDiag.mDynamicFunction, sCase.mText );
    }
}

TEST_F( DiagTest, LostLinkOnAStatementBreaksItsConnection )
{
    SQLLEN sCount = 0;

    // The error is recorded on the statement, yet the flag it sets is on the connection that owns
    // the statement.
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19038 } );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mBroken, STL_TRUE );

    /* the next call on any statement of the connection meets the broken session */
    EXPECT_EQ( SQLRowCount( mStmt, &sCount ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
}

TEST_F( DiagTest, DataSourceNameIsServerNameOfStatementRecordsAndBothNamesOfConnectionRecords )
{
    SQLCHAR     sText[64];
    SQLSMALLINT sLength;
    zlcDbc    * sDbc = (zlcDbc *)mDbc;

    // Both records take their names from the connection's mDsnName, the statement's record
    // included.
    ASSERT_EQ( zlcReplaceText( &sDbc->mDsnName, "MYDSN", SQL_NTS, NULL ), STL_SUCCESS );
    AddErrors( SQL_HANDLE_DBC, mDbc, { 19009 } );
    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009 } );

    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_DBC, mDbc, 1, SQL_DIAG_SERVER_NAME, sText, 64, &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "MYDSN" );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_DBC, mDbc, 1, SQL_DIAG_CONNECTION_NAME, sText, 64, &sLength ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "MYDSN" );
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_SERVER_NAME, sText, 64, &sLength ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "MYDSN" );
    // A statement record has no connection name. The field is still valid to ask for, so the call
    // succeeds with a length of 0 and does not report an error.
    EXPECT_EQ( SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_CONNECTION_NAME, sText, 64, &sLength ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "" );
    EXPECT_EQ( sLength, 0 );
}

TEST_F( DiagTest, WideFormsGiveTheSameTextsInUtf16 )
{
    SQLWCHAR    sState[6];
    SQLWCHAR    sMessage[256];
    SQLWCHAR    sShort[10];
    SQLINTEGER  sNative = 0;
    SQLSMALLINT sLength = 0;
    std::string sNarrow;

    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009 } );
    sNarrow = GetDiagRecords( SQL_HANDLE_STMT, mStmt )[0].mMessage;

    ASSERT_EQ( SQLGetDiagRecW( SQL_HANDLE_STMT, mStmt, 1, sState, &sNative, sMessage, 256, &sLength ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sState ), u"HY010" );
    EXPECT_EQ( sNative, 19009 );
    // SQLGetDiagRecW counts characters, so the length equals that of the narrow message and not
    // its size in bytes.
    EXPECT_EQ( sLength, (SQLSMALLINT)sNarrow.size() );
    // Widening byte by byte gives the right UTF-16 because this message is plain ASCII.
    EXPECT_EQ( std::u16string( (char16_t *)sMessage ), std::u16string( sNarrow.begin(), sNarrow.end() ) );

    /* 10 characters of room: 9 and the terminator, the full length, and the info return */
    EXPECT_EQ( SQLGetDiagRecW( SQL_HANDLE_STMT, mStmt, 1, NULL, NULL, sShort, 10, &sLength ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::u16string( (char16_t *)sShort ), std::u16string( sNarrow.begin(), sNarrow.begin() + 9 ) );
    EXPECT_EQ( sLength, (SQLSMALLINT)sNarrow.size() );

    /* SQLGetDiagFieldW counts bytes */
    EXPECT_EQ( SQLGetDiagFieldW( SQL_HANDLE_STMT, mStmt, 1, SQL_DIAG_SQLSTATE, sState, sizeof( sState ), &sLength ),
               SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sState ), u"HY010" );
    // Five characters of two bytes each, without the terminator; the buffer passed has 12 bytes,
    // which leaves room for it.
    EXPECT_EQ( sLength, 10 );

    // The reads above have not moved the walk of SQLErrorW, which still gives record 1.
    EXPECT_EQ( SQLErrorW( SQL_NULL_HENV, SQL_NULL_HDBC, mStmt, sState, &sNative, sMessage, 256, &sLength ),
               SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sState ), u"HY010" );
}

TEST_F( DiagTest, StatementRecordsConvertTheirDetailWhenTheCharacterSetsDiffer )
{
    zlcDbc * sDbc = (zlcDbc *)mDbc;

    /* a database in ASCII behind a UTF-8 client: the converting builder makes the message */
    sDbc->mDbCharset = DTL_SQL_ASCII;
    // The functions are chosen from the two character sets at this moment, so the call has to
    // follow the change of mDbCharset.
    zlcChooseConvertFuncVector( sDbc );
    ASSERT_EQ( sDbc->mConvertFuncVector.mConvertErrorFunc, zlvConvertError );

    AddErrors( SQL_HANDLE_STMT, mStmt, { 19009, 19061 } );
    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_STMT, mStmt );
    ASSERT_EQ( sRecords.size(), 2u );
    // Two blanks stand before the colon: one ends the text of 19061, the other opens the " : "
    // that joins the detail. The converting builder must put a message together in the same way as
    // the plain one.
    EXPECT_EQ( sRecords[0].mMessage, PREFIX + "Invalid 'odbc.ini' specification. property : [KEY]  : detail\n" );
    EXPECT_EQ( sRecords[1].mMessage, PREFIX + "Function sequence error : detail\n" );

    /* connection records are never converted */
    AddErrors( SQL_HANDLE_DBC, mDbc, { 19009 } );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), "Function sequence error : detail" );
}


/*
 * A client set whose conversion library cannot be loaded: a wide call
 * fails with the narrow record HY000 "failed to open library", and the
 * wide readers give that record too, whose text is ASCII; a record with
 * other characters is given with each of them as "?".  The library slots
 * are process-wide, so this runs in a process of its own.
 */
int MissingLibraryScenario( SQLHDBC aDbc, SQLHSTMT aStmt )
{
    const std::string sHome = "/nonexistent-vellumbase-home";
    // The path shows how the library is found: the home directory, then lib, then a file name that
    // contains the client's character set.
    const std::string sOpening = PREFIX + "failed to open library (" + sHome + "/lib/libvellumbasecvtUHC_64.so)";
    zlcDbc *          sDbc = (zlcDbc *)aDbc;
    SQLWCHAR          sName[] = { 'C', 'U', 'R', '1', 0 };
    SQLWCHAR          sState[6];
    SQLWCHAR          sMessage[256];
    SQLWCHAR          sShort[8];
    SQLINTEGER        sNative = 0;
    SQLSMALLINT       sLength = 0;

    // Has to come before the first wide call, which is when the library is looked for under this
    // directory.
    setenv( "VELLUMBASE_HOME", sHome.c_str(), 1 );
    sDbc->mClientCharset = DTL_UHC;
    sDbc->mDbCharset = DTL_UHC;
    zlcChooseConvertFuncVector( sDbc );

    // The name arrives in UTF-16 and must be converted to the client's set before it can be used,
    // which needs the library that is not there.
    if( SQLSetCursorNameW( aStmt, sName, SQL_NTS ) != SQL_ERROR )
    {
        fprintf( stderr, "the wide call did not fail\n" );
        return 1;
    }
    std::vector<DiagRecord> sRecords = GetDiagRecords( SQL_HANDLE_STMT, aStmt );
    // Only the opening is compared, since the loader's words after it depend on the system. The
    // size is tested first so that an empty vector is not indexed.
    if( ( sRecords.size() != 1 ) || ( sRecords[0].mSqlState != "HY000" ) ||
        ( sRecords[0].mMessage.compare( 0, sOpening.size(), sOpening ) != 0 ) )
    {
        fprintf( stderr, "narrow record: %zu %s\n", sRecords.size(),
                 sRecords.empty() ? "" : sRecords[0].mMessage.c_str() );
        return 2;
    }
    /* the loader's own words follow as the detail, ASCII too */
    const std::string sFailure = sRecords[0].mMessage;
    std::u16string    sWide( sFailure.begin(), sFailure.end() );

    // Reading the record must not need the missing library, or the caller could never learn why
    // the wide call failed.
    if( ( SQLGetDiagRecW( SQL_HANDLE_STMT, aStmt, 1, sState, &sNative, sMessage, 256, &sLength ) != SQL_SUCCESS ) ||
        ( std::u16string( (char16_t *)sState ) != u"HY000" ) || ( sNative != sRecords[0].mNative ) ||
        ( std::u16string( (char16_t *)sMessage ) != sWide ) || ( sLength != (SQLSMALLINT)sFailure.size() ) )
    {
        fprintf( stderr, "SQLGetDiagRecW did not give the record\n" );
        return 3;
    }
    /* cut as the conversion cuts: 7 characters, the terminator, the full length */
    if( ( SQLGetDiagRecW( SQL_HANDLE_STMT, aStmt, 1, NULL, NULL, sShort, 8, &sLength ) != SQL_SUCCESS_WITH_INFO ) ||
        ( std::u16string( (char16_t *)sShort ) != sWide.substr( 0, 7 ) ) || ( sLength != (SQLSMALLINT)sFailure.size() ) )
    {
        fprintf( stderr, "a short buffer was not cut as the conversion cuts\n" );
        return 4;
    }
    // The field form counts bytes, so its length is twice the number of characters.
    if( ( SQLGetDiagFieldW( SQL_HANDLE_STMT, aStmt, 1, SQL_DIAG_MESSAGE_TEXT, sMessage, sizeof( sMessage ),
                            &sLength ) != SQL_SUCCESS ) ||
        ( std::u16string( (char16_t *)sMessage ) != sWide ) || ( sLength != (SQLSMALLINT)( 2 * sFailure.size() ) ) )
    {
        fprintf( stderr, "SQLGetDiagFieldW did not give the message\n" );
        return 5;
    }
    if( ( SQLGetDiagFieldW( SQL_HANDLE_STMT, aStmt, 1, SQL_DIAG_SQLSTATE, sState, sizeof( sState ), &sLength )
          != SQL_SUCCESS ) || ( std::u16string( (char16_t *)sState ) != u"HY000" ) )
    {
        fprintf( stderr, "SQLGetDiagFieldW did not give the SQLSTATE\n" );
        return 6;
    }
    // The first SQLErrorW on this statement, so its walk gives record 1, the same failure.
    if( ( SQLErrorW( SQL_NULL_HENV, SQL_NULL_HDBC, aStmt, sState, &sNative, sMessage, 256, &sLength ) != SQL_SUCCESS ) ||
        ( std::u16string( (char16_t *)sMessage ) != sWide ) )
    {
        fprintf( stderr, "SQLErrorW did not give the record\n" );
        return 7;
    }

    /* a detail in the client set (two Hangul syllables in UHC) reads "?" for each of its characters */
    stlErrorStack sErrorStack;
    STL_INIT_ERROR_STACK( &sErrorStack );
    // Pushed by hand because the detail matters here: four bytes that form two characters, and
    // then a "!" that is ASCII.
    stlPushError( STL_ERROR_LEVEL_ABORT, 19009, "\xB0\xA1\xB0\xA2!", &sErrorStack );
    // A return code is used in place of AddErrors, whose failed ASSERT would not change the exit
    // code of the child.
    if( zldDiagAdds( SQL_HANDLE_STMT, aStmt, -1, -1, &sErrorStack ) != STL_SUCCESS )
    {
        return 8;
    }
    std::string sOther = PREFIX + "Function sequence error : ?" "?!\n";
    // The area was not cleared, so the failure of the wide call is still record 1 and the new one
    // is record 2. Each two-byte character counts once in the length, as it becomes a single "?".
    if( ( SQLGetDiagRecW( SQL_HANDLE_STMT, aStmt, 2, sState, &sNative, sMessage, 256, &sLength ) != SQL_SUCCESS ) ||
        ( std::u16string( (char16_t *)sMessage ) != std::u16string( sOther.begin(), sOther.end() ) ) ||
        ( sLength != (SQLSMALLINT)sOther.size() ) )
    {
        fprintf( stderr, "a record of other characters was not given\n" );
        return 9;
    }
    return 0;
}

TEST_F( DiagTest, WideFormsGiveTheRecordWhenTheClientSetsLibraryIsMissing )
{
    // The threadsafe style starts the test program anew for the child, so its library slots are
    // empty. A plain fork would inherit whatever libraries earlier tests had loaded.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // The changed environment variable, character sets and records stay in the child; the handles
    // of the parent are untouched.
    EXPECT_EXIT( exit( MissingLibraryScenario( mDbc, mStmt ) ), ::testing::ExitedWithCode( 0 ), "" );
}

} // namespace
