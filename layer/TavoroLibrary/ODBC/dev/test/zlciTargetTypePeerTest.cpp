/*
 * zlciTargetTypePeerTest.cpp: the result columns a TargetType answer
 * announces, on one statement handle that runs a parameterised INSERT and
 * then a query: the query's columns are there whether the server says they
 * changed or, wrongly, that they did not; an unchanged answer that leaves
 * the statement without columns breaks the link rather than giving an
 * empty result.
 */
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zlci.h>

using namespace zltest;

namespace
{

/* How the query after the INSERT runs on the same handle. */
struct QueryWay
{
    const char * mName;
    bool         mPrepared;
};

const QueryWay QUERY_WAYS[] = { { "ExecDirect", false }, { "PrepareExecute", true } };

class TargetTypeTest : public StmtPeerTest
{
protected:
    /* The table and its first row, on a statement of its own. */
    void MakeTable()
    {
        SQLHSTMT sStmt = SQL_NULL_HSTMT;

        ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, mDbc, &sStmt ), SQL_SUCCESS );
        for( const char * sSql : { "CREATE TABLE TGT1 (ID INTEGER, NAME VARCHAR(10))",
                                   "INSERT INTO TGT1 VALUES (1, 'one')" } )
        {
            SQLRETURN sReturn = SQLExecDirect( sStmt, (SQLCHAR *)sSql, SQL_NTS );
            EXPECT_TRUE( ( sReturn == SQL_SUCCESS ) || ( sReturn == SQL_NO_DATA ) )
                << FirstMessage( SQL_HANDLE_STMT, sStmt );
        }
        SQLFreeHandle( SQL_HANDLE_STMT, sStmt );
    }

    SQLRETURN InsertWithParameter( SQLINTEGER aId )
    {
        static SQLINTEGER sId;
        static SQLLEN     sIdInd;
        SQLRETURN         sReturn;

        sId = aId;
        sIdInd = 0;
        sReturn = Prepare( "INSERT INTO TGT1 VALUES (?, 'more')" );
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }
        sReturn = SQLBindParameter( mStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sId, 0, &sIdInd );
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }
        sReturn = SQLExecute( mStmt );
        SQLFreeStmt( mStmt, SQL_RESET_PARAMS );
        return sReturn;
    }

    SQLRETURN Query( const QueryWay & aWay )
    {
        const char * sSql = "SELECT ID, NAME FROM TGT1 ORDER BY ID";
        SQLRETURN    sReturn;

        if( aWay.mPrepared == false )
        {
            return ExecDirect( sSql );
        }
        sReturn = Prepare( sSql );
        return ( sReturn == SQL_SUCCESS ) ? SQLExecute( mStmt ) : sReturn;
    }

    /* Every row as "ID NAME", fetched with SQLGetData. */
    std::vector<std::string> FetchAll()
    {
        std::vector<std::string> sRows;
        SQLCHAR                  sId[16];
        SQLCHAR                  sName[16];
        SQLLEN                   sIndicator = 0;
        SQLRETURN                sReturn;

        while( ( sReturn = SQLFetch( mStmt ) ) == SQL_SUCCESS )
        {
            EXPECT_EQ( SQLGetData( mStmt, 1, SQL_C_CHAR, sId, sizeof( sId ), &sIndicator ), SQL_SUCCESS );
            EXPECT_EQ( SQLGetData( mStmt, 2, SQL_C_CHAR, sName, sizeof( sName ), &sIndicator ), SQL_SUCCESS );
            sRows.push_back( std::string( (char *)sId ) + " " + (char *)sName );
        }
        EXPECT_EQ( sReturn, SQL_NO_DATA ) << FirstSqlState( SQL_HANDLE_STMT, mStmt ) << " "
                                          << FirstMessage( SQL_HANDLE_STMT, mStmt );
        return sRows;
    }

    /*
     * On one handle: a query, then per way an INSERT with a parameter and
     * the query again, which must show its two columns and every row.
     */
    void InsertThenQueryOnOneHandle()
    {
        std::vector<std::string> sExpected = { "1 one" };
        SQLSMALLINT              sColumns = 0;
        SQLINTEGER               sNextId = 2;

        MakeTable();
        ASSERT_EQ( Query( QUERY_WAYS[0] ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( FetchAll(), sExpected );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

        for( const QueryWay & sWay : QUERY_WAYS )
        {
            SCOPED_TRACE( sWay.mName );
            ASSERT_EQ( InsertWithParameter( sNextId ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            EXPECT_EQ( SQLNumResultCols( mStmt, &sColumns ), SQL_SUCCESS );
            EXPECT_EQ( sColumns, 0 );
            sExpected.push_back( std::to_string( sNextId ) + " more" );
            sNextId++;

            ASSERT_EQ( Query( sWay ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            EXPECT_EQ( SQLNumResultCols( mStmt, &sColumns ), SQL_SUCCESS );
            EXPECT_EQ( sColumns, 2 );
            EXPECT_EQ( FetchAll(), sExpected );
            ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        }
    }
};

TEST_F( TargetTypeTest, QueryAfterAParameterisedInsertOnTheSameHandleHasItsColumns )
{
    InsertThenQueryOnOneHandle();
}

TEST_F( TargetTypeTest, UnchangedNothingKeepsHeldColumnsAndResizesThemForANewPrefetchSize )
{
    zlsStmt       * sStmt = (zlsStmt *)mStmt;
    stlErrorStack   sStack;

    MakeTable();
    ASSERT_EQ( Query( QUERY_WAYS[0] ), SQL_SUCCESS );
    ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    ASSERT_NE( sStmt->mColumnBlocks, nullptr );
    zlcValueBlockNode * sHeld = sStmt->mColumnBlocks;

    /* the same rows per fetch: the blocks stay as they are */
    STL_INIT_ERROR_STACK( &sStack );
    ASSERT_EQ( zlciApplyTargetType( sStmt, 0, 0, NULL, STL_TRUE, &sStack ), STL_SUCCESS );
    EXPECT_EQ( sStmt->mColumnBlocks, sHeld );

    /* another row count: blocks of the same columns, sized anew */
    sStmt->mPrefetchRows = 3;
    ASSERT_EQ( zlciApplyTargetType( sStmt, 0, 0, NULL, STL_TRUE, &sStack ), STL_SUCCESS );
    ASSERT_NE( sStmt->mColumnBlocks, nullptr );
    EXPECT_EQ( sStmt->mColumnBlockRows, 3 );
    EXPECT_LE( sStmt->mColumnBlocks->mBlock->mValueCount, 3 );
    EXPECT_EQ( sStmt->mIrd.mCount, 2 );

    /* a Prepare of a statement without result emptied the IRD: nothing is held any more */
    ASSERT_EQ( Prepare( "INSERT INTO TGT1 VALUES (5, 'five')" ), SQL_SUCCESS );
    EXPECT_EQ( zlciApplyTargetType( sStmt, 0, 0, NULL, STL_FALSE, &sStack ), STL_SUCCESS );
    EXPECT_EQ( zlciApplyTargetType( sStmt, 0, 0, NULL, STL_TRUE, &sStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorData( &sStack )->mErrorCode, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
    EXPECT_EQ( ( (zlcDbc *)mDbc )->mCmlHandle.mIsBroken, STL_TRUE );
}

/* A server that calls every column list unchanged and still sends it. */
class UnchangedListTest : public TargetTypeTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--fault", "unchanged-target=list" }; }
};

TEST_F( UnchangedListTest, UnchangedListForColumnsNoLongerHeldIsBuiltFromItsEntries )
{
    InsertThenQueryOnOneHandle();
}

TEST_F( UnchangedListTest, PrefetchSizeChangedSinceTheBlocksWereBuiltGetsBlocksOfTheNewSize )
{
    SQLSMALLINT sColumns = 0;

    MakeTable();
    ASSERT_EQ( InsertWithParameter( 2 ), SQL_SUCCESS );
    for( SQLULEN sPrefetch : { (SQLULEN)1, (SQLULEN)5 } )
    {
        SCOPED_TRACE( sPrefetch );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)sPrefetch, 0 ), SQL_SUCCESS );
        ASSERT_EQ( Query( QUERY_WAYS[0] ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( SQLNumResultCols( mStmt, &sColumns ), SQL_SUCCESS );
        EXPECT_EQ( sColumns, 2 );
        EXPECT_EQ( FetchAll(), ( std::vector<std::string>{ "1 one", "2 more" } ) );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
}

/* A server that calls every column list unchanged and sends none. */
class UnchangedEmptyTest : public TargetTypeTest
{
protected:
    std::vector<std::string> PeerArgs() override { return { "--fault", "unchanged-target=empty" }; }
};

TEST_F( UnchangedEmptyTest, UnchangedNothingForColumnsNotHeldBreaksTheLinkInsteadOfAnEmptyResult )
{
    SQLSMALLINT sColumns = 99;

    MakeTable();
    EXPECT_EQ( Query( QUERY_WAYS[0] ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_STMT, mStmt ),
               "Invalid communication protocol : result columns said to be unchanged that the statement "
               "does not hold" );
    EXPECT_EQ( StmtState(), ZLS_STATE_S1 );
    EXPECT_EQ( SQLNumResultCols( mStmt, &sColumns ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
}

} // namespace
