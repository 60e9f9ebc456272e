/*
 * zllODBCTest.cpp: allocating and freeing handles, environment attributes,
 * and the handle check every entry point makes.
 */
#include <cstring>
#include <functional>
#include <thread>
#include <zlTestSupport.h>
#include <zln.h>

using namespace zltest;

namespace
{

// The version decides whether a connection can be allocated. The values 2, 3 and 380 are accepted;
// 4 and -1 can be stored but then count as not set. Version 0 in the table stands for an
// environment on which the attribute was not set at all.
TEST( EnvironmentTest, ConnectionNeedsOdbcVersionTwoThreeOrThreeEighty )
{
    struct Case { SQLINTEGER mVersion; SQLRETURN mReturn; };
    const Case sCases[] = {
        { 0, SQL_ERROR }, { SQL_OV_ODBC2, SQL_SUCCESS }, { SQL_OV_ODBC3, SQL_SUCCESS },
        { SQL_OV_ODBC3_80, SQL_SUCCESS }, { 4, SQL_ERROR }, { -1, SQL_ERROR },
    };

    for( const Case & sCase : sCases )
    {
        SQLHENV sEnv = SQL_NULL_HENV;
        SQLHDBC sDbc = SQL_NULL_HDBC;

        SCOPED_TRACE( sCase.mVersion );
        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ), SQL_SUCCESS );
        if( sCase.mVersion != 0 )
        {
            /* any value is stored; a wrong one only shows when a connection is allocated */
            EXPECT_EQ( SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)(SQLLEN)sCase.mVersion, 0 ),
                       SQL_SUCCESS );
        }
        EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc ), sCase.mReturn );
        // The connection must go first, because an environment that still has one cannot be freed.
        if( sCase.mReturn == SQL_SUCCESS )
        {
            EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
        }
        else
        {
            // The failed allocation produced no connection handle, so the record can only be found
            // on the environment.
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), "HY010" );
            EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, sEnv ),
                       "Function sequence error : The HandleType argument was SQL_HANDLE_DBC, and "
                       "SQLSetEnvAttr has not been called to set the SQL_ODBC_VERSION environment attribute." );
        }
        // This free must succeed in the failing cases too: a refused allocation must not leave a
        // connection counted on the environment.
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sEnv ), SQL_SUCCESS );
    }
}

// The check for the version comes before the check of the attribute. Even the unknown attribute
// 12345 gives HY010 here, whereas it gives HY092 once the version is set, as the next test shows.
TEST( EnvironmentTest, AttributesBeforeTheVersionIsSetFailWithSequenceError )
{
    SQLHENV    sEnv = SQL_NULL_HENV;
    SQLINTEGER sValue = 0;

    // SQLAllocEnv leaves the version unset, just as SQLAllocHandle does, so an application using
    // the older call must set it as well.
    ASSERT_EQ( SQLAllocEnv( &sEnv ), SQL_SUCCESS );
    for( SQLINTEGER sAttribute : { SQL_ATTR_ODBC_VERSION, SQL_ATTR_OUTPUT_NTS, 12345 } )
    {
        EXPECT_EQ( SQLGetEnvAttr( sEnv, sAttribute, &sValue, 0, NULL ), SQL_ERROR );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), "HY010" );
        EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, sEnv ),
                   "Function sequence error : SQL_ATTR_ODBC_VERSION has not yet been set via SQLSetEnvAttr. "
                   "You do not need to set SQL_ATTR_ODBC_VERSION explicitly if you are using SQLAllocHandleStd." );
    }
    EXPECT_EQ( SQLFreeEnv( sEnv ), SQL_SUCCESS );
}

// Once the version is set, attributes fall into three classes: the version itself works, known but
// unsupported ones give HYC00, and unknown ones give HY092. Setting and getting must agree on the
// class.
TEST( EnvironmentTest, AttributeClassesGiveTheirStates )
{
    struct Case { SQLINTEGER mAttribute; SQLRETURN mReturn; const char * mState; };
    // The order of the rows matters. The first row sets the version, without which the others
    // would fail with HY010, and the last one leaves the record whose message is checked after the
    // loop.
    const Case sCases[] = {
        { SQL_ATTR_ODBC_VERSION, SQL_SUCCESS, "" },
        { SQL_ATTR_CONNECTION_POOLING, SQL_ERROR, "HYC00" },
        { SQL_ATTR_CP_MATCH, SQL_ERROR, "HYC00" },
        { SQL_ATTR_OUTPUT_NTS, SQL_ERROR, "HYC00" },
        { 12345, SQL_ERROR, "HY092" },
    };
    SQLHENV    sEnv = SQL_NULL_HENV;
    SQLINTEGER sValue = 0;
    SQLINTEGER sLength = 99;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ), SQL_SUCCESS );
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mAttribute );
        EXPECT_EQ( SQLSetEnvAttr( sEnv, sCase.mAttribute, (SQLPOINTER)SQL_OV_ODBC3, 0 ), sCase.mReturn );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), sCase.mState );
        EXPECT_EQ( SQLGetEnvAttr( sEnv, sCase.mAttribute, &sValue, 0, &sLength ), sCase.mReturn );
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, sEnv ), sCase.mState );
    }
    // The value was read by the first row, and the failing reads after it left it alone. The
    // length started at 99 and was set to 0, since the version is a number and not a string.
    EXPECT_EQ( sValue, SQL_OV_ODBC3 );
    EXPECT_EQ( sLength, 0 );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, sEnv ),
               "Invalid attribute/option identifier : The value specified for the argument Attribute was not "
               "valid for the version of ODBC supported by the driver." );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sEnv ), SQL_SUCCESS );
}

// A wrong input handle gives SQL_INVALID_HANDLE, but a null output pointer or an unknown handle
// type gives SQL_ERROR. No environment exists in these calls that could hold a record, so only the
// return codes are checked.
TEST( EnvironmentTest, AllocationOfAnEnvironmentTakesNoInputHandleAndNeedsAnOutputPointer )
{
    SQLHENV sEnv = SQL_NULL_HENV;
    int     sNotAHandle = 0;

    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, &sNotAHandle, &sEnv ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, NULL ), SQL_ERROR );
    EXPECT_EQ( SQLAllocEnv( NULL ), SQL_ERROR );
    EXPECT_EQ( SQLAllocHandle( 77, SQL_NULL_HANDLE, &sEnv ), SQL_ERROR );
}

// The results of reading the data source files are process-wide and shared by the environments.
// They are filled in for the first environment and dropped with the last one. The test therefore
// needs to start with no other environment alive, or its file would not be read.
TEST( EnvironmentTest, DataSourceFilesAreReadAgainAfterTheLastEnvironmentIsFreed )
{
    SQLHENV sFirst = SQL_NULL_HENV;
    SQLHENV sSecond = SQL_NULL_HENV;

    WriteUserDsnFile( "[ONE]\nHOST=a\n" );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sFirst ), SQL_SUCCESS );
    EXPECT_EQ( gZlnExistUserDsn, STL_TRUE );
    EXPECT_EQ( gZlnExistSystemDsn, STL_FALSE );

    /* a second environment shares the files as they were read */
    RemoveDsnFiles();
    // The file is already deleted here. If the second environment read the files again, the flag
    // would turn to STL_FALSE.
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sSecond ), SQL_SUCCESS );
    EXPECT_EQ( gZlnExistUserDsn, STL_TRUE );

    // Freeing the environment that caused the reading does not drop the result, because the second
    // one still uses it. The flag falls with the next free.
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sFirst ), SQL_SUCCESS );
    EXPECT_EQ( gZlnExistUserDsn, STL_TRUE );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sSecond ), SQL_SUCCESS );
    EXPECT_EQ( gZlnExistUserDsn, STL_FALSE );

    // This time only a system file exists, so both flags must be the reverse of those in the first
    // round. Keeping anything from the earlier reading would show up in the user flag.
    WriteSystemDsnFile( "[TWO]\nHOST=b\n" );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sFirst ), SQL_SUCCESS );
    EXPECT_EQ( gZlnExistUserDsn, STL_FALSE );
    EXPECT_EQ( gZlnExistSystemDsn, STL_TRUE );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sFirst ), SQL_SUCCESS );
    // The file would otherwise still be there for tests that run later in the same process.
    RemoveDsnFiles();
}

using HandleTest = EnvFixture;

// The environment refuses to go while it has a connection, even one that was never connected. The
// refusal changes nothing: both handles remain valid and can then be freed in the right order,
// connection first.
TEST_F( HandleTest, EnvironmentWithAConnectionCannotBeFreed )
{
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, mEnv ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_ENV, mEnv ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, mEnv ),
               "Function sequence error : The HandleType argument was SQL_HANDLE_ENV, and at least one "
               "connection was in an allocated or connected state. SQLDisconnect and SQLFreeHandle with a "
               "HandleType of SQL_HANDLE_DBC must be called for each connection before calling SQLFreeHandle "
               "with a HandleType of SQL_HANDLE_ENV." );
    EXPECT_EQ( SQLFreeConnect( mDbc ), SQL_SUCCESS );
    // Both members are cleared after their free, since the handles no longer exist and the fixture
    // must not go on holding them.
    mDbc = SQL_NULL_HDBC;
    EXPECT_EQ( SQLFreeEnv( mEnv ), SQL_SUCCESS );
    mEnv = SQL_NULL_HENV;
}

// With no output handle to report on, the error goes to the input handle. The message names the
// argument as the called function does: OutputHandlePtr for SQLAllocHandle, ConnectionHandle for
// SQLAllocConnect.
TEST_F( HandleTest, NullOutputPointersAreRecordedOnTheInputHandle )
{
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, mEnv ),
               "Invalid use of null pointer : The OutputHandlePtr argument was a null pointer." );
    EXPECT_EQ( SQLAllocConnect( mEnv, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_ENV, mEnv ),
               "Invalid use of null pointer : The ConnectionHandle argument was a null pointer." );
}

// The connection of this fixture is allocated but not open. The record is kept on that connection,
// and the older SQLAllocStmt must give the same state as SQLAllocHandle.
TEST_F( HandleTest, StatementsAndDescriptorsNeedAnOpenConnection )
{
    SQLHSTMT sStmt = SQL_NULL_HSTMT;

    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Connection not open : The HandleType argument was SQL_HANDLE_STMT or SQL_HANDLE_DESC, but the "
               "connection specified by the InputHandle argument was not open. The connection process must be "
               "completed successfully (and the connection must be open) for the driver to allocate a statement "
               "or descriptor handle." );
    EXPECT_EQ( SQLAllocStmt( mDbc, &sStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );

    /* the descriptor branch checks the session: a connection that is not open is a lost one */
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DESC, mDbc, &sStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08S01" );
}

TEST_F( HandleTest, DescriptorsCannotBeAllocatedOnAConnectedConnection )
{
    SQLHDESC sDesc = SQL_NULL_HDESC;

    // The connection has to count as open first; otherwise the session check would answer with
    // 08S01, as in the test above, and the refusal of descriptors would not be reached.
    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DESC, mDbc, &sDesc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "IM001" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Driver does not support this function : The HandleType argument was SQL_HANDLE_DESC, and the "
               "driver does not support allocating a descriptor handle." );

    ( (zlcDbc *)mDbc )->mBroken = STL_TRUE;
    // On a broken connection the lost session is reported instead of the missing feature, so the
    // session check comes before the IM001 answer.
    EXPECT_EQ( SQLAllocHandle( SQL_HANDLE_DESC, mDbc, &sDesc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08S01" );

    // The argument is the address of a local variable and not a descriptor handle. Freeing a
    // descriptor nevertheless returns SQL_ERROR, where other handle types answer a wrong handle
    // with SQL_INVALID_HANDLE.
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DESC, &sDesc ), SQL_ERROR );
    // The connected state must be taken back before the connection can be freed, as the next test
    // shows.
    MarkDisconnected( mDbc );
}

// The refused free leaves the connection intact, so its record can be read and a second attempt
// succeeds once it is disconnected.
TEST_F( HandleTest, ConnectedConnectionIsFreedOnlyAfterDisconnect )
{
    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Function sequence error : The HandleType argument was SQL_HANDLE_DBC, and the function was "
               "called before calling SQLDisconnect for the connection." );
    MarkDisconnected( mDbc );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mDbc ), SQL_SUCCESS );
    mDbc = SQL_NULL_HDBC;
    // The refusal was recorded on the connection alone; nothing may have reached its environment.
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_ENV, mEnv ).empty() );
}

// The handles passed here are real ones of the wrong kind, apart from one null. The driver must
// recognise the kind from the handle and return before touching anything, so neither handle may
// carry a record afterwards.
TEST_F( HandleTest, HandlesOfAnotherKindAreInvalidAndRecordNothing )
{
    SQLINTEGER sValue = 0;
    SQLLEN     sCount = 0;

    EXPECT_EQ( SQLSetEnvAttr( mDbc, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLGetConnectAttr( mEnv, SQL_ATTR_AUTOCOMMIT, &sValue, 0, NULL ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLRowCount( mDbc, &sCount ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mDbc ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, mEnv ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLGetDescField( mDbc, 0, SQL_DESC_COUNT, &sValue, 0, NULL ), SQL_INVALID_HANDLE );
    EXPECT_EQ( SQLSetConnectAttr( NULL, SQL_ATTR_AUTOCOMMIT, NULL, 0 ), SQL_INVALID_HANDLE );
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_ENV, mEnv ).empty() );
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_DBC, mDbc ).empty() );
}

// This widens the previous test to a table of entry points, including wide ones. An entry point
// added to the driver needs the same check, and a row here covers it.
TEST_F( HandleTest, EveryEntryRejectsANullOrForeignHandleAndRecordsNothing )
{
    // mCall wraps one entry point with its other arguments fixed, so that only the handle varies.
    // mForeign is a live handle of a kind that this entry point does not take: the connection for
    // environment functions, the environment for connection functions.
    struct Case { const char * mName; std::function< SQLRETURN( SQLHANDLE ) > mCall; SQLHANDLE mForeign; };
    SQLINTEGER  sValue = 0;
    SQLLEN      sCount = 0;
    // The two allocating rows share this output. It starts as null and is checked after each row,
    // so a handle given out despite the refusal would be noticed.
    SQLHANDLE   sOut = SQL_NULL_HANDLE;
    SQLCHAR     sName[] = "x";
    SQLWCHAR    sWide[] = { 'x', 0 };
    SQLSMALLINT sLength = 0;
    const Case  sCases[] = {
        { "SQLSetEnvAttr", [&]( SQLHANDLE aH ) { return SQLSetEnvAttr( aH, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ); }, mDbc },
        { "SQLGetEnvAttr", [&]( SQLHANDLE aH ) { return SQLGetEnvAttr( aH, SQL_ATTR_ODBC_VERSION, &sValue, 0, NULL ); }, mDbc },
        { "SQLAllocConnect", [&]( SQLHANDLE aH ) { return SQLAllocConnect( aH, &sOut ); }, mDbc },
        { "SQLAllocStmt", [&]( SQLHANDLE aH ) { return SQLAllocStmt( aH, &sOut ); }, mEnv },
        { "SQLConnect", [&]( SQLHANDLE aH ) { return SQLConnect( aH, sName, SQL_NTS, sName, SQL_NTS, sName, SQL_NTS ); }, mEnv },
        { "SQLConnectW", [&]( SQLHANDLE aH ) { return SQLConnectW( aH, sWide, SQL_NTS, sWide, SQL_NTS, sWide, SQL_NTS ); }, mEnv },
        { "SQLDriverConnect", [&]( SQLHANDLE aH ) { return SQLDriverConnect( aH, NULL, sName, SQL_NTS, NULL, 0, &sLength, SQL_DRIVER_NOPROMPT ); }, mEnv },
        { "SQLDriverConnectW", [&]( SQLHANDLE aH ) { return SQLDriverConnectW( aH, NULL, sWide, SQL_NTS, NULL, 0, &sLength, SQL_DRIVER_NOPROMPT ); }, mEnv },
        { "SQLBrowseConnect", [&]( SQLHANDLE aH ) { return SQLBrowseConnect( aH, sName, SQL_NTS, NULL, 0, &sLength ); }, mEnv },
        { "SQLBrowseConnectW", [&]( SQLHANDLE aH ) { return SQLBrowseConnectW( aH, sWide, SQL_NTS, NULL, 0, &sLength ); }, mEnv },
        { "SQLDisconnect", [&]( SQLHANDLE aH ) { return SQLDisconnect( aH ); }, mEnv },
        { "SQLRowCount", [&]( SQLHANDLE aH ) { return SQLRowCount( aH, &sCount ); }, mEnv },
        { "SQLCancel", [&]( SQLHANDLE aH ) { return SQLCancel( aH ); }, mDbc },
        { "SQLBulkOperations", [&]( SQLHANDLE aH ) { return SQLBulkOperations( aH, SQL_ADD ); }, mDbc },
        { "SQLSetDescRec", [&]( SQLHANDLE aH ) { return SQLSetDescRec( aH, 1, SQL_C_CHAR, 0, 0, 0, 0, NULL, NULL, NULL ); }, mDbc },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        // Null is tried first and the foreign handle second. Both must give the same code, since
        // null has no kind to examine and must be caught on its own.
        EXPECT_EQ( sCase.mCall( SQL_NULL_HANDLE ), SQL_INVALID_HANDLE );
        EXPECT_EQ( sCase.mCall( sCase.mForeign ), SQL_INVALID_HANDLE );
        EXPECT_EQ( sOut, nullptr );
    }
    // The records are checked once after the loop. They would still show an entry point that wrote
    // to the foreign handle before refusing it.
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_ENV, mEnv ).empty() );
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_DBC, mDbc ).empty() );
}

using StatementHandleTest = ConnectedFixture;

// The fixture has already allocated one statement, which moved the connection from connected to
// the statement state. The two ways of freeing it differ in whether they move it back.
TEST_F( StatementHandleTest, FirstStatementMovesToStateFiveOnlyFreeHandleOfTheLastMovesBack )
{
    zlcDbc * sDbc = (zlcDbc *)mDbc;

    EXPECT_EQ( sDbc->mState, ZLC_STATE_STATEMENT );

    /* SQLFreeStmt's drop leaves the connection's state alone */
    EXPECT_EQ( SQLFreeStmt( mStmt, SQL_DROP ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_STATEMENT );

    // The dropped handle is gone, so a new statement is needed to try the other way. As the
    // connection's last one, it takes the state back to connected when SQLFreeHandle frees it.
    mStmt = AllocStmt();
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_CONNECTED );
}

// With autocommit off, the transaction outlives its statements and the state stays. With
// autocommit on, freeing a statement ends the transaction state: it becomes the statement state
// while another statement remains, and connected after the last one.
TEST_F( StatementHandleTest, FreeingStatementsInTransactionFollowsAutocommit )
{
    zlcDbc * sDbc = (zlcDbc *)mDbc;
    SQLHSTMT sSecond = AllocStmt();

    // The state and the autocommit flag are written straight into the connection, so that the
    // transitions can be tried without executing a statement.
    sDbc->mState = ZLC_STATE_TRANSACTION;
    sDbc->mAutocommit = STL_FALSE;
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sSecond ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_TRANSACTION );

    sSecond = AllocStmt();
    sDbc->mAutocommit = STL_TRUE;
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sSecond ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_STATEMENT );

    // The previous free lowered the state, so it is raised again for the last case. Autocommit is
    // still on, and mStmt is now the only statement left.
    sDbc->mState = ZLC_STATE_TRANSACTION;
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    EXPECT_EQ( sDbc->mState, ZLC_STATE_CONNECTED );
}

// A statement in state S8 is still waiting for parameter data and must not be freed under the
// application. It survives the call and holds the record itself. Its state is set back to S1 at
// the end so that it can be freed normally.
TEST_F( StatementHandleTest, NeedDataStatementIsNotFreed )
{
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S8;
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "HY010" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ), "Function sequence error" );
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S1;
}

// A broken connection cannot carry a request to the server. The statement has an id, yet its free
// must succeed locally, or the application could not clean up after losing its session.
TEST_F( StatementHandleTest, StatementOfABrokenConnectionIsFreedWithoutTheServer )
{
    ( (zlsStmt *)mStmt )->mStmtId = 7;
    ( (zlcDbc *)mDbc )->mBroken = STL_TRUE;
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
}

// The API lock belongs to one connection. Calls on statements of the same connection wait for each
// other, while those of another connection go on, even within the same environment.
TEST_F( StatementHandleTest, StatementsOfDifferentConnectionsRunInParallel )
{
    SQLHDBC  sOtherDbc = SQL_NULL_HDBC;
    SQLHSTMT sOtherStmt;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, mEnv, &sOtherDbc ), SQL_SUCCESS );
    MarkConnected( sOtherDbc, DTL_UTF8 );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sOtherDbc, &sOtherStmt ), SQL_SUCCESS );

    /* one thread holds the first connection's API lock; the other connection is not held up */
    zllAcquireLock( &( (zlcDbc *)mDbc )->mApiLock );
    std::thread sThread( [sOtherStmt]()
    {
        for( int i = 0; i < 100; i++ )
        {
            EXPECT_EQ( SQLSetStmtAttr( sOtherStmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)(SQLLEN)i, 0 ), SQL_SUCCESS );
        }
    } );
    // The first connection's lock is still held during this join. If the worker needed that lock,
    // the test would hang here and not fail with a message.
    sThread.join();

    /* the same connection waits for its lock */
    SQLRETURN sReturn = SQL_ERROR;
    // This thread uses a statement of the locked connection and has to stop inside SQLSetStmtAttr
    // until the lock is released.
    std::thread sBlocked( [this, &sReturn]()
    {
        sReturn = SQLSetStmtAttr( mStmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)5, 0 );
    } );
    // The pause gives the thread time to reach the lock. If it starts late, the check below still
    // passes, so a slow machine can hide an error but cannot cause a false one.
    std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mMaxRows, 0 );
    // The release has to come before the join, otherwise both threads would wait for each other
    // forever. After the join the thread's result can be read without further locking.
    zllReleaseLock( &( (zlcDbc *)mDbc )->mApiLock );
    sBlocked.join();
    EXPECT_EQ( sReturn, SQL_SUCCESS );
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mMaxRows, 5 );

    // A connected connection cannot be freed, so it is marked disconnected first. It has to go
    // before the test ends because the shared environment cannot be freed while it exists.
    MarkDisconnected( sOtherDbc );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sOtherDbc ), SQL_SUCCESS );
}

} // namespace
