/*
 * zlciValueBlockPeerTest.cpp: the result columns' value blocks hold the
 * rows that came, not the rows a Fetch may bring: a small result keeps a
 * small block, and results of every size read the same, whether the blocks
 * grew to them or were built for one row per Fetch; NULLs, long values,
 * deleted rows, GetData in pieces, rowsets, scrolling and a handle reused
 * for results of other columns included.
 */
#include <zlsPeerFixture.h>
#include <zlDef.h>
#include <zlci.h>
#include <zlcr.h>

using namespace zltest;

namespace
{

/* The sizes of the results: around one Fetch of 1000 rows (the default) and several of them. */
const int RESULT_ROWS[] = { 0, 1, 2, 999, 1000, 1001, 3002 };

/* Row r (from 1): its integer, its text or NULL, its long text or NULL; every 97th row is deleted. */
bool IsDeleted( int aRow ) { return ( aRow % 97 ) == 50; }
bool TextIsNull( int aRow ) { return ( aRow % 5 ) == 3; }
bool LongIsNull( int aRow ) { return ( aRow % 7 ) == 6; }

std::string TextOf( int aRow )
{
    /* up to the column's 128 characters */
    return "t" + std::to_string( aRow ) + std::string( ( aRow * 13 ) % 120, (char)( 'a' + aRow % 26 ) );
}

std::string LongOf( int aRow )
{
    /* long values from empty to longer than a long column's first buffer */
    std::string sText = "L" + std::to_string( aRow ) + ":";
    sText += std::string( ( aRow * 37 ) % 700, (char)( 'A' + aRow % 26 ) );
    return sText;
}

std::string Quoted( const std::string & aText ) { return "\"" + aText + "\""; }

/* What a row reads as, NULLs as "-"; a deleted row as "deleted". */
std::string Expected( int aRow )
{
    if( IsDeleted( aRow ) == true )
    {
        return "deleted";
    }
    return std::to_string( aRow ) + "|" + ( TextIsNull( aRow ) ? "-" : TextOf( aRow ) ) + "|" +
           ( LongIsNull( aRow ) ? "-" : LongOf( aRow ) );
}

std::string QueryOf( int aRows ) { return "SELECT I, V, L FROM GROWN_" + std::to_string( aRows ); }

/* How the rows are read. */
enum class Road
{
    BOUND,           /* SQLFetch into bound columns */
    BOUND_ROWSET,    /* rowsets of 3 rows into bound columns */
    GETDATA_PIECES,  /* unbound, SQLGetData in pieces of 10 bytes */
    SCROLLED         /* a static scrollable cursor, last row first, then from the first on */
};

const struct
{
    const char * mName;
    Road         mRoad;
} ROADS[] = {
    { "bound", Road::BOUND },
    { "bound rowsets of 3", Road::BOUND_ROWSET },
    { "GetData in pieces", Road::GETDATA_PIECES },
    { "scrolled", Road::SCROLLED },
};

class ValueBlockTest : public StmtPeerTest, public ::testing::WithParamInterface<int>
{
protected:
    /* The rows per row block of a Fetch answer. */
    std::string Rules() override
    {
        std::string sRules = "{\"server\": {\"fetch_block_rows\": " + std::to_string( GetParam() ) +
                             "}, \"statements\": [";
        bool sFirst = true;
        for( int sCount : RESULT_ROWS )
        {
            sRules += sFirst ? "" : ",";
            sFirst = false;
            sRules += "{\"match\": " + Quoted( QueryOf( sCount ) ) + ", \"columns\": ["
                      "{\"name\": \"I\", \"type\": \"NATIVE_INTEGER\"},"
                      "{\"name\": \"V\", \"type\": \"VARCHAR\", \"precision\": 128},"
                      "{\"name\": \"L\", \"type\": \"LONG VARCHAR\"}], \"rows\": [";
            for( int r = 1; r <= sCount; r++ )
            {
                sRules += ( r > 1 ) ? "," : "";
                if( IsDeleted( r ) == true )
                {
                    sRules += "{\"status\": 4}";
                    continue;
                }
                sRules += "[" + std::to_string( r ) + "," + ( TextIsNull( r ) ? "null" : Quoted( TextOf( r ) ) ) +
                          "," + ( LongIsNull( r ) ? "null" : Quoted( LongOf( r ) ) ) + "]";
            }
            sRules += "]}";
        }
        sRules += ",{\"match\": \"SELECT OTHER SHAPE\", \"columns\": ["
                  "{\"name\": \"N\", \"type\": \"NUMBER\", \"precision\": 10, \"scale\": 2},"
                  "{\"name\": \"C\", \"type\": \"CHAR\", \"precision\": 4}],"
                  " \"rows\": [[{\"number\": \"12.5\"}, \"ab\"], [null, \"wxyz\"], [{\"number\": \"-3\"}, null]]}";
        sRules += "]}";
        return sRules;
    }

    /* One row of the current rowset (aIndex from 0) as Expected writes it. */
    std::string BoundRow( SQLLEN aIndex )
    {
        if( mRowStatus[aIndex] == SQL_ROW_DELETED )
        {
            return "deleted";
        }
        std::string sRow = std::to_string( mInt[aIndex] ) + "|";
        sRow += ( mTextInd[aIndex] == SQL_NULL_DATA ) ? "-" : std::string( (char *)mText[aIndex] );
        sRow += "|";
        sRow += ( mLongInd[aIndex] == SQL_NULL_DATA ) ? "-" : std::string( (char *)mLong[aIndex] );
        return sRow;
    }

    void Bind( SQLULEN aRowset )
    {
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)aRowset, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_STATUS_PTR, mRowStatus, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROWS_FETCHED_PTR, &mFetched, 0 ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_SLONG, mInt, 0, mIntInd ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 2, SQL_C_CHAR, mText, sizeof( mText[0] ), mTextInd ), SQL_SUCCESS );
        ASSERT_EQ( SQLBindCol( mStmt, 3, SQL_C_CHAR, mLong, sizeof( mLong[0] ), mLongInd ), SQL_SUCCESS );
    }

    /* A column's value by SQLGetData in pieces of 10 bytes, NULL as "-". */
    std::string PiecedValue( SQLUSMALLINT aColumn )
    {
        std::string sValue;
        SQLCHAR     sPiece[10];
        SQLLEN      sIndicator = 0;
        SQLRETURN   sReturn;

        while( ( sReturn = SQLGetData( mStmt, aColumn, SQL_C_CHAR, sPiece, sizeof( sPiece ), &sIndicator ) ) !=
               SQL_NO_DATA )
        {
            EXPECT_TRUE( SQL_SUCCEEDED( sReturn ) ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            if( SQL_SUCCEEDED( sReturn ) == false )
            {
                break;
            }
            if( sIndicator == SQL_NULL_DATA )
            {
                return "-";
            }
            sValue += (char *)sPiece;
        }
        return sValue;
    }

    /* Every row of the query as it reads on aRoad, in row order. */
    std::vector<std::string> ReadAll( const std::string & aQuery, Road aRoad )
    {
        std::vector<std::string> sRows;
        SQLRETURN                sReturn;

        SQLFreeStmt( mStmt, SQL_UNBIND );
        if( aRoad == Road::SCROLLED )
        {
            EXPECT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_STATIC,
                                                        0 ) ) );
            EXPECT_TRUE( SQL_SUCCEEDED( SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_SCROLLABLE,
                                                        (SQLPOINTER)SQL_SCROLLABLE, 0 ) ) );
        }
        if( aRoad != Road::GETDATA_PIECES )
        {
            Bind( ( aRoad == Road::BOUND_ROWSET ) ? 3 : 1 );
        }
        else
        {
            EXPECT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        }
        if( mPrepared == true )
        {
            /* a Prepare makes the server call the columns changed */
            EXPECT_EQ( Prepare( aQuery ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            EXPECT_TRUE( SQL_SUCCEEDED( SQLExecute( mStmt ) ) ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        }
        else
        {
            EXPECT_TRUE( SQL_SUCCEEDED( ExecDirect( aQuery ) ) ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        }

        if( aRoad == Road::SCROLLED )
        {
            /* the last row first: the blocks hold a block of rows that starts elsewhere */
            sReturn = SQLFetchScroll( mStmt, SQL_FETCH_LAST, 0 );
            if( sReturn != SQL_NO_DATA )
            {
                EXPECT_TRUE( SQL_SUCCEEDED( sReturn ) ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
                mLastRead = BoundRow( 0 );
            }
            sReturn = SQLFetchScroll( mStmt, SQL_FETCH_FIRST, 0 );
            while( SQL_SUCCEEDED( sReturn ) )
            {
                sRows.push_back( BoundRow( 0 ) );
                sReturn = SQLFetchScroll( mStmt, SQL_FETCH_NEXT, 0 );
            }
        }
        else
        {
            while( SQL_SUCCEEDED( sReturn = SQLFetch( mStmt ) ) )
            {
                if( aRoad == Road::GETDATA_PIECES )
                {
                    SQLINTEGER sInt = 0;
                    SQLLEN     sInd = 0;
                    sReturn = SQLGetData( mStmt, 1, SQL_C_SLONG, &sInt, 0, &sInd );
                    if( SQL_SUCCEEDED( sReturn ) == false )
                    {
                        /* a deleted row has no values to give */
                        sRows.push_back( "deleted" );
                        continue;
                    }
                    std::string sText = PiecedValue( 2 );
                    sRows.push_back( std::to_string( sInt ) + "|" + sText + "|" + PiecedValue( 3 ) );
                    continue;
                }
                for( SQLULEN i = 0; i < mFetched; i++ )
                {
                    sRows.push_back( BoundRow( (SQLLEN)i ) );
                }
            }
        }
        EXPECT_EQ( sReturn, SQL_NO_DATA ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
        return sRows;
    }

    /* The rows the block of the first Fetch holds records for. */
    stlInt32 HeldRecords()
    {
        zlsStmt * sStmt = (zlsStmt *)mStmt;
        return ( sStmt->mColumnBlocks == NULL ) ? 0 : sStmt->mColumnBlocks->mBlock->mValueCount;
    }

    SQLINTEGER   mInt[3];
    SQLLEN       mIntInd[3];
    SQLCHAR      mText[3][600];
    SQLLEN       mTextInd[3];
    SQLCHAR      mLong[3][1000];
    SQLLEN       mLongInd[3];
    SQLUSMALLINT mRowStatus[3];
    SQLULEN      mFetched = 0;
    std::string  mLastRead;
    bool         mPrepared = false;   /* ReadAll prepares and executes rather than running the text at once */
};

/* Every result size on every road reads the rows the server holds, as a handle that fetches one row at a time does. */
TEST_P( ValueBlockTest, EveryResultSizeReadsItsRowsOnEveryRoad )
{
    for( int sCount : RESULT_ROWS )
    {
        std::vector<std::string> sExpected;
        for( int r = 1; r <= sCount; r++ )
        {
            sExpected.push_back( Expected( r ) );
        }
        for( const auto & sRoad : ROADS )
        {
            SCOPED_TRACE( ::testing::Message() << sCount << " rows, " << sRoad.mName );
            /* a handle of its own per road, so that each starts from the default blocks */
            FreshStatementInState( 1 );
            mLastRead.clear();
            std::vector<std::string> sRead = ReadAll( QueryOf( sCount ), sRoad.mRoad );
            EXPECT_EQ( sRead, sExpected );
            if( sRoad.mRoad == Road::SCROLLED && sCount > 0 )
            {
                EXPECT_EQ( mLastRead, sExpected.back() );
            }

            /* the reference: blocks of one row, filled by a Fetch per row */
            FreshStatementInState( 1 );
            ASSERT_EQ( SQLSetStmtAttr( mStmt, SQL_ATTR_PREFETCH_ROWS, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
            EXPECT_EQ( ReadAll( QueryOf( sCount ), sRoad.mRoad ), sRead );
        }
    }
}

/* The rows of one answer decide the records a block holds: never a whole Fetch's worth for a small result. */
TEST_P( ValueBlockTest, SmallResultHoldsRecordsForItsRowsOnly )
{
    struct Case
    {
        int      mRows;
        stlInt32 mMost;   /* records the blocks may hold after the first Fetch */
    };
    const Case sCases[] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 999, 1000 }, { 1001, 1000 } };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mRows );
        FreshStatementInState( 1 );
        ASSERT_EQ( ExecDirect( QueryOf( sCase.mRows ) ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        EXPECT_LE( HeldRecords(), sCase.mMost );
        EXPECT_GE( HeldRecords(), std::min( sCase.mRows, 1000 ) );
        /* the Fetch still asks for the rows of the setting */
        EXPECT_EQ( zlcrFetchCount( (zlsStmt *)mStmt ), 1000 );
        EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
    }
}

/*
 * One handle runs results of other columns in turn: each reads its own
 * rows, whatever blocks the last one left; a result of the same columns
 * keeps the blocks the last one grew.
 */
TEST_P( ValueBlockTest, HandleReusedForResultsOfOtherColumnsReadsEachResult )
{
    const std::vector<std::string> sOther = { "12.5|ab  ", "-|wxyz", "-3|-" };
    struct Step
    {
        int  mRows;         /* -1: the other columns */
        bool mSameBlocks;   /* the blocks of the step before stay */
        bool mPrepared;     /* prepared and executed: the server calls the columns changed */
    };
    const Step sSteps[] = { { 1001, false, false }, { 1001, true, false }, { 2, true, false },
                            { 2, true, true }, { 1001, true, true }, { -1, false, false }, { 0, false, true },
                            { 1000, true, false }, { -1, false, false }, { -1, true, false }, { 1, false, true } };
    const stlInt8 BLOCK_MARK = 77;

    for( const Step & sStep : sSteps )
    {
        SCOPED_TRACE( ::testing::Message() << sStep.mRows << ( sStep.mPrepared ? " prepared" : "" ) );
        std::vector<std::string> sRows;
        mPrepared = sStep.mPrepared;
        std::vector<std::string> sExpected = sOther;
        if( sStep.mRows >= 0 )
        {
            sExpected.clear();
            for( int r = 1; r <= sStep.mRows; r++ )
            {
                sExpected.push_back( Expected( r ) );
            }
            sRows = ReadAll( QueryOf( sStep.mRows ), Road::BOUND );
        }
        else
        {
            /* the other columns, read with GetData */
            SQLFreeStmt( mStmt, SQL_UNBIND );
            EXPECT_EQ( ExecDirect( "SELECT OTHER SHAPE" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            while( SQL_SUCCEEDED( SQLFetch( mStmt ) ) )
            {
                std::string sNumber = PiecedValue( 1 );
                sRows.push_back( sNumber + "|" + PiecedValue( 2 ) );
            }
            EXPECT_EQ( SQLFreeStmt( mStmt, SQL_CLOSE ), SQL_SUCCESS );
        }
        EXPECT_EQ( sRows, sExpected );
        /* a block built again is marked as an array afresh (a region cleared gives the same addresses) */
        ASSERT_NE( ( (zlsStmt *)mStmt )->mColumnBlocks, nullptr );
        zlcValueBlock * sBlock = ( (zlsStmt *)mStmt )->mColumnBlocks->mBlock;
        EXPECT_EQ( sBlock->mIsArray == BLOCK_MARK, sStep.mSameBlocks );
        sBlock->mIsArray = BLOCK_MARK;
    }
}

/* Rows per row block: one block per Fetch answer, the peer's default, and a block per row. */
INSTANTIATE_TEST_SUITE_P( RowBlocks, ValueBlockTest, ::testing::Values( 1000, 64, 1 ) );

}  // namespace
