/*
 * zllStmtStateTest.cpp: the statement entry points against ODBC's state
 * transition tables.  The rows below are written from those tables (and,
 * for the descriptor readers on an IRD, from the functions' own
 * reference), not from the driver's table: each row takes a real
 * statement into a state through the entry points and makes one call.
 * Where the driver keeps an answer of its own, the row says so.
 */
#include <functional>
#include <map>
#include <set>
#include <zlsPeerFixture.h>
#include <zllStmtState.h>

using namespace zltest;

namespace
{

/* What a call answers in a state. */
enum class Answer
{
    GoesOn,     /* past the state check: any answer but a state's error */
    Error,      /* SQL_ERROR with one record of mSqlState */
    NoData,     /* SQL_NO_DATA */
    BareError   /* SQL_ERROR with nothing recorded */
};

struct Expect
{
    Answer       mAnswer;
    const char * mSqlState;
};

constexpr Expect kGo = { Answer::GoesOn, nullptr };
constexpr Expect kNoData = { Answer::NoData, nullptr };
constexpr Expect kBare = { Answer::BareError, nullptr };
constexpr Expect kSeq = { Answer::Error, "HY010" };
constexpr Expect kCursor = { Answer::Error, "24000" };
constexpr Expect kNotCursorSpec = { Answer::Error, "07005" };
constexpr Expect kUnprepared = { Answer::Error, "HY007" };
constexpr Expect kNotNow = { Answer::Error, "HY011" };

/* The SQLSTATEs a state check gives: an allowed call reports none of them. */
const std::set<std::string> & StateSqlStates()
{
    static const std::set<std::string> sStates = { "HY010", "24000", "07005", "HY007", "HY011" };
    return sStates;
}

/* Where a call's diagnostics go. */
enum class DiagOn
{
    Stmt,
    Ard,
    Ird
};

/* The states the walk reaches through the entry points: S1 to S10. */
constexpr int kFirstState = 1;
constexpr int kLastState = 10;
constexpr int kStates = kLastState - kFirstState + 1;

/* A call of the walk, its answers in S1 .. S10, and where it departs from the tables. */
struct Row
{
    const char *                  mName;
    DiagOn                        mDiagOn;
    Expect                        mTable[kStates];
};

/* A cell where the driver keeps an answer of its own: the table's answer is in the row. */
struct Departure
{
    const char * mName;
    int          mState;
    Expect       mDriver;
};

class StmtStateWalkTest : public StmtPeerTest
{
protected:
    void SetUp() override
    {
        StmtPeerTest::SetUp();
        ASSERT_EQ( ExecDirect( "CREATE TABLE LEDGER_ROWS (A VARCHAR(20))" ), SQL_NO_DATA );
    }

    void TearDown() override
    {
        LeaveNeedData();
        StmtPeerTest::TearDown();
    }

    /* A need-data sequence runs to its end, so that the statement can go. */
    void LeaveNeedData()
    {
        SQLPOINTER sToken = NULL;

        for( int i = 0; ( mStmt != SQL_NULL_HSTMT ) && ( StmtState() >= ZLS_STATE_S8 ) && ( i < 8 ); i++ )
        {
            if( StmtState() == ZLS_STATE_S9 )
            {
                EXPECT_EQ( SQLPutData( mStmt, (SQLPOINTER)"end", SQL_NTS ), SQL_SUCCESS );
            }
            else
            {
                SQLParamData( mStmt, &sToken );
            }
        }
    }

    /* A fresh statement taken to aState (1 to 10) through the entry points. */
    void EnterState( int aState )
    {
        SQLPOINTER sToken = NULL;

        LeaveNeedData();
        /* 7 starts from an open cursor, the need-data states from a new statement */
        FreshStatementInState( ( aState <= 6 ) ? aState : ( aState == 7 ) ? 5 : 1 );
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_APP_ROW_DESC, &mArd, 0, NULL ), SQL_SUCCESS );
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_IMP_ROW_DESC, &mIrd, 0, NULL ), SQL_SUCCESS );

        if( aState == 7 )
        {
            ASSERT_EQ( SQLExtendedFetch( mStmt, SQL_FETCH_NEXT, 0, NULL, NULL ), SQL_SUCCESS );
        }
        if( aState >= 8 )
        {
            mIndicator = SQL_DATA_AT_EXEC;
            ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, mToken, 0,
                                         &mIndicator ), SQL_SUCCESS );
            ASSERT_EQ( ExecDirect( "INSERT INTO LEDGER_ROWS VALUES (?)" ), SQL_NEED_DATA );
        }
        if( aState >= 9 )
        {
            ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_NEED_DATA );
        }
        if( aState == 10 )
        {
            ASSERT_EQ( SQLPutData( mStmt, (SQLPOINTER)"piece", SQL_NTS ), SQL_SUCCESS );
        }
        ASSERT_EQ( StmtState(), aState );
    }

    /* The call of each row on the current statement. */
    SQLRETURN Call( const std::string & aName )
    {
        const std::map<std::string, std::function<SQLRETURN()>> sCalls = {
            { "SQLBindCol", [&] { return SQLBindCol( mStmt, 1, SQL_C_CHAR, mColumn, sizeof( mColumn ), &mColumnLength ); } },
            { "SQLBindParameter", [&] { return SQLBindParameter( mStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, mColumn, 0, &mColumnLength ); } },
            { "SQLTables", [&] { return SQLTables( mStmt, NULL, 0, NULL, 0, (SQLCHAR *)"LEDGER_ROWS", SQL_NTS, NULL, 0 ); } },
            { "SQLCloseCursor", [&] { return SQLCloseCursor( mStmt ); } },
            { "SQLColAttribute", [&] { return SQLColAttribute( mStmt, 1, SQL_DESC_NAME, mTextOut, sizeof( mTextOut ), &mShortOut, NULL ); } },
            { "SQLColAttribute(COUNT)", [&] { return SQLColAttribute( mStmt, 0, SQL_DESC_COUNT, NULL, 0, NULL, &mNumberOut ); } },
            { "SQLDescribeCol", [&] { return SQLDescribeCol( mStmt, 1, mTextOut, sizeof( mTextOut ), &mShortOut, &mTypeOut, &mSizeOut, &mDigitsOut, &mNullableOut ); } },
            { "SQLDescribeParam", [&] { return SQLDescribeParam( mStmt, 1, &mTypeOut, &mSizeOut, &mDigitsOut, &mNullableOut ); } },
            { "SQLExecDirect", [&] { return ExecDirect( "SELECT 'r' AS X" ); } },
            { "SQLExecute", [&] { return SQLExecute( mStmt ); } },
            { "SQLFetch", [&] { return SQLFetch( mStmt ); } },
            { "SQLFetchScroll", [&] { return SQLFetchScroll( mStmt, SQL_FETCH_NEXT, 0 ); } },
            { "SQLExtendedFetch", [&] { return SQLExtendedFetch( mStmt, SQL_FETCH_NEXT, 0, &mCountOut, mStatusOut ); } },
            { "SQLFreeStmt(CLOSE)", [&] { return SQLFreeStmt( mStmt, SQL_CLOSE ); } },
            { "SQLFreeHandle", [&] {
                  SQLRETURN sReturn = SQLFreeHandle( SQL_HANDLE_STMT, mStmt );

                  /* a freed statement is gone: nothing more is asked of it */
                  if( sReturn == SQL_SUCCESS )
                  {
                      mStmt = SQL_NULL_HSTMT;
                  }
                  return sReturn;
              } },
            { "SQLGetCursorName", [&] { return SQLGetCursorName( mStmt, mTextOut, sizeof( mTextOut ), &mShortOut ); } },
            { "SQLGetData", [&] { return SQLGetData( mStmt, 1, SQL_C_CHAR, mTextOut, sizeof( mTextOut ), &mLengthOut ); } },
            { "SQLGetDescField(ARD)", [&] { return SQLGetDescField( mArd, 0, SQL_DESC_COUNT, &mShortOut, 0, NULL ); } },
            { "SQLGetDescField(IRD)", [&] { return SQLGetDescField( mIrd, 0, SQL_DESC_COUNT, &mShortOut, 0, NULL ); } },
            { "SQLGetDescRec(ARD)", [&] { return SQLGetDescRec( mArd, 1, mTextOut, sizeof( mTextOut ), &mShortOut, &mTypeOut, &mDigitsOut, &mLengthOut, &mShortOut, &mDigitsOut, &mNullableOut ); } },
            { "SQLGetDescRec(IRD)", [&] { return SQLGetDescRec( mIrd, 1, mTextOut, sizeof( mTextOut ), &mShortOut, &mTypeOut, &mDigitsOut, &mLengthOut, &mShortOut, &mDigitsOut, &mNullableOut ); } },
            { "SQLSetDescField(ARD)", [&] { return SQLSetDescField( mArd, 1, SQL_DESC_CONCISE_TYPE, (SQLPOINTER)SQL_C_CHAR, 0 ); } },
            { "SQLGetDiagField(ROW_COUNT)", [&] { return SQLGetDiagField( SQL_HANDLE_STMT, mStmt, 0, SQL_DIAG_ROW_COUNT, &mNumberOut, 0, NULL ); } },
            { "SQLGetStmtAttr", [&] { return SQLGetStmtAttr( mStmt, SQL_ATTR_MAX_ROWS, &mValueOut, 0, NULL ); } },
            { "SQLGetStmtAttr(ROW_NUMBER)", [&] { return SQLGetStmtAttr( mStmt, SQL_ATTR_ROW_NUMBER, &mValueOut, 0, NULL ); } },
            { "SQLSetStmtAttr", [&] { return SQLSetStmtAttr( mStmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)0, 0 ); } },
            { "SQLSetStmtAttr(CONCURRENCY)", [&] { return SQLSetStmtAttr( mStmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY, 0 ); } },
            { "SQLParamOptions", [&] { return SQLParamOptions( mStmt, 1, &mCountOut ); } },
            { "SQLNumParams", [&] { return SQLNumParams( mStmt, &mShortOut ); } },
            { "SQLNumResultCols", [&] { return SQLNumResultCols( mStmt, &mShortOut ); } },
            { "SQLParamData", [&] { return SQLParamData( mStmt, &mTokenOut ); } },
            { "SQLPutData", [&] { return SQLPutData( mStmt, (SQLPOINTER)"more", SQL_NTS ); } },
            { "SQLPrepare", [&] { return Prepare( "SELECT 's' AS X" ); } },
            { "SQLRowCount", [&] { return SQLRowCount( mStmt, &mNumberOut ); } },
            { "SQLSetCursorName", [&] { return SQLSetCursorName( mStmt, (SQLCHAR *)"TALLY_WALK", SQL_NTS ); } },
            { "SQLSetPos", [&] { return SQLSetPos( mStmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE ); } },
        };
        auto sCall = sCalls.find( aName );

        if( sCall == sCalls.end() )
        {
            ADD_FAILURE() << "no call for " << aName;
            return SQL_INVALID_HANDLE;
        }
        return sCall->second();
    }

    SQLHANDLE DiagHandle( DiagOn aOn )
    {
        return ( aOn == DiagOn::Ard ) ? mArd : ( aOn == DiagOn::Ird ) ? mIrd : mStmt;
    }

    SQLSMALLINT DiagType( DiagOn aOn )
    {
        return ( aOn == DiagOn::Stmt ) ? SQL_HANDLE_STMT : SQL_HANDLE_DESC;
    }

    /* scratch outputs of the calls */
    SQLCHAR      mTextOut[64] = { 0 };
    SQLLEN       mLengthOut = 0;
    SQLSMALLINT  mShortOut = 0;
    SQLSMALLINT  mTypeOut = 0;
    SQLULEN      mSizeOut = 0;
    SQLSMALLINT  mDigitsOut = 0;
    SQLSMALLINT  mNullableOut = 0;
    SQLLEN       mNumberOut = 0;
    SQLULEN      mValueOut = 0;
    SQLPOINTER   mTokenOut = NULL;
    SQLULEN      mCountOut = 0;
    SQLUSMALLINT mStatusOut[1] = { 0 };

    SQLHDESC  mArd = SQL_NULL_HDESC;
    SQLHDESC  mIrd = SQL_NULL_HDESC;
    SQLCHAR   mToken[4] = { 0 };
    SQLLEN    mIndicator = 0;
    SQLCHAR   mColumn[32] = { 0 };
    SQLLEN    mColumnLength = SQL_NTS;
};

/*
 * The rows, S1 to S10.  S8 is "need data" (an execution returned
 * SQL_NEED_DATA), S9 "must put" (SQLParamData named a parameter), S10
 * "can put" (SQLPutData took a piece).
 */
const Row gRows[] = {
    /*                                                    S1              S2              S3       S4       S5        S6        S7        S8       S9       S10 */
    { "SQLBindCol",                 DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLBindParameter",           DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLTables",                  DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLCloseCursor",             DiagOn::Stmt, { kCursor,        kCursor,        kCursor, kCursor, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLColAttribute",            DiagOn::Stmt, { kSeq,           kNotCursorSpec, kGo,     kCursor, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLColAttribute(COUNT)",     DiagOn::Stmt, { kSeq,           kGo,            kGo,     kCursor, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLDescribeCol",             DiagOn::Stmt, { kSeq,           kNotCursorSpec, kGo,     kCursor, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLDescribeParam",           DiagOn::Stmt, { kSeq,           kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLExecDirect",              DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLExecute",                 DiagOn::Stmt, { kSeq,           kGo,            kGo,     kGo,     kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLFetch",                   DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kCursor, kGo,      kGo,      kSeq,     kSeq,    kSeq,    kSeq } },
    { "SQLFetchScroll",             DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kCursor, kGo,      kGo,      kSeq,     kSeq,    kSeq,    kSeq } },
    { "SQLExtendedFetch",           DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kCursor, kGo,      kSeq,     kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLFreeStmt(CLOSE)",         DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLFreeHandle",              DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetCursorName",           DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetData",                 DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kCursor, kCursor,  kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetDescField(ARD)",       DiagOn::Ard,  { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    /* an IRD before a prepare is HY007, an IRD without a result has no data */
    { "SQLGetDescField(IRD)",       DiagOn::Ird,  { kUnprepared,    kNoData,        kGo,     kNoData, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetDescRec(ARD)",         DiagOn::Ard,  { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetDescRec(IRD)",         DiagOn::Ird,  { kUnprepared,    kNoData,        kGo,     kNoData, kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLSetDescField(ARD)",       DiagOn::Ard,  { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLGetDiagField(ROW_COUNT)", DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kGo,     kGo,     kGo } },
    { "SQLGetStmtAttr",             DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    /* a row number only on a positioned cursor */
    { "SQLGetStmtAttr(ROW_NUMBER)", DiagOn::Stmt, { kCursor,        kCursor,        kCursor, kCursor, kCursor,  kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLSetStmtAttr",             DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    /* a cursor attribute once prepared is HY011, once executed 24000 */
    { "SQLSetStmtAttr(CONCURRENCY)",DiagOn::Stmt, { kGo,            kNotNow,        kNotNow, kCursor, kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLParamOptions",            DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLNumParams",               DiagOn::Stmt, { kSeq,           kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLNumResultCols",           DiagOn::Stmt, { kSeq,           kGo,            kGo,     kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLParamData",               DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kSeq,    kSeq,     kSeq,     kSeq,     kGo,     kSeq,    kGo } },
    { "SQLPutData",                 DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kSeq,    kSeq,     kSeq,     kSeq,     kSeq,    kGo,     kGo } },
    { "SQLPrepare",                 DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLRowCount",                DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kGo,     kGo,      kGo,      kGo,      kSeq,    kSeq,    kSeq } },
    { "SQLSetCursorName",           DiagOn::Stmt, { kGo,            kGo,            kGo,     kGo,     kCursor,  kCursor,  kCursor,  kSeq,    kSeq,    kSeq } },
    { "SQLSetPos",                  DiagOn::Stmt, { kSeq,           kSeq,           kSeq,    kCursor, kCursor,  kGo,      kGo,      kSeq,    kSeq,    kSeq } },
};

/*
 * Where the driver answers otherwise than the tables, and keeps its answer:
 *   SQLSetCursorName in S4: the tables let it go on; the driver refuses it
 *     with 24000, the function's own text ("already in an executed or
 *     cursor-positioned state") covering an executed statement too;
 *   SQL_DIAG_ROW_COUNT before an execution and while data is asked for:
 *     the tables let SQLGetDiagField read anything; the driver answers
 *     SQL_ERROR with no record, the count being undefined there.
 */
const Departure gDepartures[] = {
    { "SQLSetCursorName", 4, kCursor },
    { "SQLGetDiagField(ROW_COUNT)", 1, kBare },
    { "SQLGetDiagField(ROW_COUNT)", 2, kBare },
    { "SQLGetDiagField(ROW_COUNT)", 3, kBare },
    { "SQLGetDiagField(ROW_COUNT)", 8, kBare },
    { "SQLGetDiagField(ROW_COUNT)", 9, kBare },
    { "SQLGetDiagField(ROW_COUNT)", 10, kBare },
};

Expect DriverAnswer( const Row & aRow, int aState )
{
    for( const Departure & sDeparture : gDepartures )
    {
        if( ( std::string( sDeparture.mName ) == aRow.mName ) && ( sDeparture.mState == aState ) )
        {
            return sDeparture.mDriver;
        }
    }
    return aRow.mTable[aState - kFirstState];
}

TEST_F( StmtStateWalkTest, EveryCallAnswersInEveryStateAsTheTransitionTablesSay )
{
    for( const Row & sRow : gRows )
    {
        for( int sState = kFirstState; sState <= kLastState; sState++ )
        {
            SCOPED_TRACE( std::string( sRow.mName ) + " in S" + std::to_string( sState ) );
            Expect sExpect = DriverAnswer( sRow, sState );

            EnterState( sState );
            if( HasFatalFailure() )
            {
                return;
            }

            SQLRETURN   sReturn = Call( sRow.mName );
            SQLHANDLE   sDiag = DiagHandle( sRow.mDiagOn );
            SQLSMALLINT sDiagType = DiagType( sRow.mDiagOn );

            switch( sExpect.mAnswer )
            {
                case Answer::GoesOn:
                    EXPECT_NE( sReturn, SQL_INVALID_HANDLE );
                    if( ( sReturn == SQL_ERROR ) && ( mStmt != SQL_NULL_HSTMT ) )
                    {
                        EXPECT_EQ( StateSqlStates().count( FirstSqlState( sDiagType, sDiag ) ), 0U )
                            << FirstSqlState( sDiagType, sDiag ) << " " << FirstMessage( sDiagType, sDiag );
                    }
                    break;
                case Answer::Error:
                    EXPECT_EQ( sReturn, SQL_ERROR );
                    EXPECT_EQ( GetDiagRecords( sDiagType, sDiag ).size(), 1U );
                    EXPECT_EQ( FirstSqlState( sDiagType, sDiag ), sExpect.mSqlState ) << FirstMessage( sDiagType, sDiag );
                    EXPECT_EQ( StmtState(), sState );
                    break;
                case Answer::NoData:
                    EXPECT_EQ( sReturn, SQL_NO_DATA );
                    EXPECT_EQ( StmtState(), sState );
                    break;
                case Answer::BareError:
                    EXPECT_EQ( sReturn, SQL_ERROR );
                    EXPECT_EQ( StmtState(), sState );
                    break;
            }
        }
    }
}

/*
 * A statement whose execution is waiting for data has no cursor to close:
 * closing there used to succeed and leave the statement looking prepared
 * with a result set, so that a prepared INSERT ran as a query next.
 */
TEST_F( StmtStateWalkTest, CloseCursorWhileDataIsAskedForIsASequenceErrorAndTheInsertStillCompletes )
{
    SQLPOINTER  sToken = NULL;
    SQLSMALLINT sType = 0;

    mIndicator = SQL_DATA_AT_EXEC;
    ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, mToken, 0, &mIndicator ),
               SQL_SUCCESS );
    ASSERT_EQ( Prepare( "INSERT INTO LEDGER_ROWS VALUES (?)" ), SQL_SUCCESS );
    ASSERT_EQ( SQLExecute( mStmt ), SQL_NEED_DATA );

    EXPECT_EQ( SQLCloseCursor( mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    EXPECT_EQ( StmtState(), ZLS_STATE_S8 );

    ASSERT_EQ( SQLParamData( mStmt, &sToken ), SQL_NEED_DATA );
    EXPECT_EQ( sToken, (SQLPOINTER)mToken );
    ASSERT_EQ( SQLPutData( mStmt, (SQLPOINTER)"kept", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLParamData( mStmt, &sToken ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );

    /* still the prepared INSERT: no result set to describe */
    EXPECT_EQ( StmtState(), ZLS_STATE_S4 );
    EXPECT_EQ( SQLDescribeCol( mStmt, 1, NULL, 0, NULL, &sType, NULL, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "24000" );
    EXPECT_EQ( Scalar( "SELECT COUNT(*) FROM LEDGER_ROWS WHERE A = 'kept'" ), "1" );
}

/*
 * S11 (still executing) and S12 (asynchronously cancelled) are never
 * entered: the driver runs nothing asynchronously.  A statement no longer
 * allocated (state 0) fails the handle check before any entry point looks
 * at its state.  These cells are read from the driver's table itself.
 */
TEST( StmtStateTableTest, UnreachableStatesAnswerAsTheTablesSay )
{
    struct Case
    {
        zllStmtFunc mFunc;
        stlInt16    mState;
        stlInt8     mKind;
        stlInt32    mErrorCode;
    };

    std::vector<Case> sCases;
    for( int sFunc = 0; sFunc < ZLL_FUNC_COUNT; sFunc++ )
    {
        zllStmtFunc sWhich = (zllStmtFunc)sFunc;

        /* the diagnostic readers read whatever the state; only the row count is undefined */
        bool sIsDiag = ( sWhich == ZLL_FUNC_GET_DIAG_FIELD );
        bool sIsRowCount = ( sWhich == ZLL_FUNC_GET_DIAG_ROW_COUNT );
        for( stlInt16 sState : { (stlInt16)ZLS_STATE_S11, (stlInt16)ZLS_STATE_S12 } )
        {
            if( sIsDiag == true )
            {
                sCases.push_back( { sWhich, sState, ZLL_STATE_ALLOW, 0 } );
            }
            else if( sIsRowCount == true )
            {
                sCases.push_back( { sWhich, sState, ZLL_STATE_ERROR_NO_DIAG, 0 } );
            }
            else
            {
                sCases.push_back( { sWhich, sState, ZLL_STATE_ERROR, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR } );
            }
        }

        /*
         * State 0: an invalid handle, but for SQLParamData (a bare error)
         * and SQLPrepare (a sequence error, the connection's state having
         * told a freed statement apart before).
         */
        if( sWhich == ZLL_FUNC_PARAM_DATA )
        {
            sCases.push_back( { sWhich, ZLS_STATE_NONE, ZLL_STATE_ERROR_NO_DIAG, 0 } );
        }
        else if( sWhich == ZLL_FUNC_PREPARE )
        {
            sCases.push_back( { sWhich, ZLS_STATE_NONE, ZLL_STATE_ERROR, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR } );
        }
        else
        {
            sCases.push_back( { sWhich, ZLS_STATE_NONE, ZLL_STATE_INVALID_HANDLE, 0 } );
        }
    }

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( "function " + std::to_string( sCase.mFunc ) + " in state " + std::to_string( sCase.mState ) );
        const zllStateAnswer * sAnswer = zllStmtStateAnswer( sCase.mFunc, sCase.mState );

        EXPECT_EQ( sAnswer->mKind, sCase.mKind );
        EXPECT_EQ( sAnswer->mErrorCode, sCase.mErrorCode );
    }
}

/* The check gives each kind of answer its return, and records only an error with its code. */
TEST( StmtStateTableTest, CheckReturnsWhatTheCellSays )
{
    struct Case
    {
        zllStmtFunc mFunc;
        stlInt16    mState;
        SQLRETURN   mReturn;
        bool        mRecorded;
    };
    const Case sCases[] = {
        { ZLL_FUNC_FETCH, ZLS_STATE_S5, SQL_SUCCESS, false },
        { ZLL_FUNC_FETCH, ZLS_STATE_S11, SQL_ERROR, true },
        { ZLL_FUNC_GET_DESC_FIELD_IRD, ZLS_STATE_S2, SQL_NO_DATA, false },
        { ZLL_FUNC_GET_DIAG_ROW_COUNT, ZLS_STATE_S12, SQL_ERROR, false },
        { ZLL_FUNC_BIND_COL, ZLS_STATE_NONE, SQL_INVALID_HANDLE, false },
        /* a state outside the table is a sequence error, never a read past it */
        { ZLL_FUNC_BIND_COL, ZLS_STATE_S12 + 1, SQL_ERROR, true },
        { ZLL_FUNC_BIND_COL, -1, SQL_ERROR, true },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( "function " + std::to_string( sCase.mFunc ) + " in state " + std::to_string( sCase.mState ) );
        zlsStmt       sStmt;
        stlErrorStack sErrorStack;

        stlMemset( &sStmt, 0, STL_SIZEOF( sStmt ) );
        sStmt.mStmtState = sCase.mState;
        STL_INIT_ERROR_STACK( &sErrorStack );

        EXPECT_EQ( zllCheckStmtState( &sStmt, sCase.mFunc, &sErrorStack ), sCase.mReturn );
        EXPECT_EQ( stlGetLastErrorData( &sErrorStack ) != NULL, sCase.mRecorded );
        if( sCase.mRecorded == true )
        {
            EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR );
        }
    }
}

} // namespace
