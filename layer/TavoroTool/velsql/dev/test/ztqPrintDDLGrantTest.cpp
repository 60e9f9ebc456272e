/*
 * ztqPrintDDLGrantTest.cpp: the printing order of one object's grants and
 * the GRANT statements printed from it.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqPrintDDL.h>

namespace
{

/* One grant of a case: grantor and grantee by id, named "A<id>". */
struct Grant
{
    stlInt64    mGrantor;
    stlInt64    mGrantee;
    // "YES" keeps the grant out of the printed output but not out of the ordering: its grantee's
    // own grants still count as linked to the owner.
    const char *mSkip;
    // "YES" adds WITH GRANT OPTION to the statement. Ordering does not look at it: the cases below
    // link 9 to 4 to 5 with "NO" throughout.
    const char *mGrantable;
};

// Each test gets its own region, error stack and DDL buffer, while the gZtq settings are
// process-wide, so the fixture saves the two that tests change and puts them back. List items and
// buffers come from mRegion and are never freed one by one.
class PrintDDLGrantTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 65536, &mErrorStack ), STL_SUCCESS );
        mDdlSize = gZtqDdlSize;
        mResult = gZtqPrintResult;
        gZtqPrintResult = STL_TRUE;
        // Must be set before the buffer is allocated. A test that changes the size later has to
        // call ztqAllocDdlBuffer again.
        gZtqDdlSize = 4096;
        /* past the blank line that opens a command's output */
        gZtqPrintTryCount = 1;
        ASSERT_EQ( ztqAllocDdlBuffer( &mBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        gZtqDdlSize = mDdlSize;
        gZtqPrintResult = mResult;
        // Releases every list item and buffer of the test at once, including buffers replaced by a
        // later allocation.
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    static std::string NameOf( stlInt64 aId )
    {
        // Id 1 gets the name that the printed statement is expected to show as "SYS".
        return ( aId == 1 ) ? "_SYSTEM" : "A" + std::to_string( aId );
    }

    // Returns void because ASSERT_EQ can only be used in a void function; a failed assertion
    // leaves this helper, not the calling test.
    void Fill( ztqPrivOrder * aList, const std::vector<Grant> & aGrants )
    {
        ztqInitPrivOrder( aList );
        for( const Grant & sGrant : aGrants )
        {
            ASSERT_EQ( ztqAddPrivItem( aList, sGrant.mGrantor, NameOf( sGrant.mGrantor ).c_str(), sGrant.mGrantee,
                                       NameOf( sGrant.mGrantee ).c_str(), sGrant.mSkip, sGrant.mGrantable,
                                       &mRegion, &mErrorStack ), STL_SUCCESS );
        }
    }

    /* The printing order as fetch positions. */
    std::vector<int> OrderOf( const std::vector<Grant> & aGrants, stlInt64 aOwner )
    {
        // The list carries two chains through the same items: mHead/mNext in fetch order and
        // mOrderHead/mNextOrder in printing order. Numbering the items along the first and reading
        // those numbers along the second gives the result.
        ztqPrivOrder     sList;
        std::vector<int> sOrder;

        Fill( &sList, aGrants );
        ztqBuildPrivOrder( &sList, aOwner );

        std::map<const ztqPrivItem *, int> sPositions;
        for( ztqPrivItem * sAt = sList.mHead; sAt != NULL; sAt = sAt->mNext )
        {
            // size() is evaluated before the insertion, so the first item gets position 0.
            sPositions.emplace( sAt, (int)sPositions.size() );
        }

        int sExpectedOrder = 0;
        for( ztqPrivItem * sItem = sList.mOrderHead; sItem != NULL; sItem = sItem->mNextOrder )
        {
            // mOrder must equal the item's rank in the chain, counted from 0 without gaps.
            EXPECT_EQ( sItem->mOrder, sExpectedOrder++ );
            // at() throws if the order chain reaches an item that is not in the fetch chain.
            sOrder.push_back( sPositions.at( sItem ) );
        }
        // Catches a grant that was dropped from the order or placed twice.
        EXPECT_EQ( (int)sOrder.size(), sList.mCount );
        return sOrder;
    }

    // Checks the status here and returns the captured text even on failure, so a caller can also
    // compare what was printed before the error.
    std::string Print( const std::vector<Grant> & aGrants, stlInt64 aOwner, ztqGrantKind aKind, stlStatus aExpected )
    {
        ztqPrivOrder sList;

        Fill( &sList, aGrants );
        ztqBuildPrivOrder( &sList, aOwner );
        testing::internal::CaptureStdout();
        EXPECT_EQ( ztqPrintGrantByPrivOrder( &mBuffer, &sList, aKind, "SELECT", "S1", "T", "C", &mErrorStack ),
                   aExpected );
        return testing::internal::GetCapturedStdout();
    }

    stlErrorStack mErrorStack;
    stlRegionMem  mRegion;
    ztqDdlBuffer  mBuffer;
    stlInt32      mDdlSize;
    stlBool       mResult;
};

TEST_F( PrintDDLGrantTest, EveryGrantFollowsAGrantToItsGrantorAndUnlinkedOnesComeLast )
{
    struct Case
    {
        const char       * mName;
        std::vector<Grant> mGrants;      /* fetch order */
        stlInt64           mOwner;
        std::vector<int>   mOrder;       /* printing order as fetch positions */
    };
    // The order is breadth-first from the owner. In the "reached twice" case owner 9 gives
    // positions 1 and 3 first, then grantee 5 gives 0, then grantee 4 gives 2; that last grant
    // leads to 5 again, whose grants are already placed. Going depth-first would yield 1, 0, 3, 2
    // instead. Grants that no path from the owner reaches follow in fetch order, so 6 to 7 and 7
    // to 6 stay behind 9 to 4.
    const Case sCases[] = {
        { "owner's grants only, in fetch order", { { 9, 4, "NO", "NO" }, { 9, 3, "NO", "NO" } }, 9, { 0, 1 } },
        { "A to B fetched before owner to A", { { 4, 5, "NO", "NO" }, { 9, 4, "NO", "YES" } }, 9, { 1, 0 } },
        { "a chain stored backwards",
          { { 6, 7, "NO", "NO" }, { 5, 6, "NO", "YES" }, { 4, 5, "NO", "YES" }, { 9, 4, "NO", "YES" } }, 9,
          { 3, 2, 1, 0 } },
        { "a grantor nobody granted to comes last",
          { { 7, 8, "NO", "NO" }, { 9, 4, "NO", "NO" }, { 4, 5, "NO", "NO" } }, 9, { 1, 2, 0 } },
        { "unlinked grants keep fetch order, even when they link each other",
          { { 6, 7, "NO", "NO" }, { 7, 6, "NO", "NO" }, { 9, 4, "NO", "NO" } }, 9, { 2, 0, 1 } },
        { "a grant back to the owner orders nothing twice",
          { { 4, 9, "NO", "NO" }, { 9, 4, "NO", "NO" }, { 9, 5, "NO", "NO" } }, 9, { 1, 2, 0 } },
        { "a grantee reached twice walks its grants once",
          { { 5, 6, "NO", "NO" }, { 9, 5, "NO", "NO" }, { 4, 5, "NO", "NO" }, { 9, 4, "NO", "NO" } }, 9,
          { 1, 3, 0, 2 } },
        { "a skipped grant still links its grantee",
          { { 4, 5, "NO", "NO" }, { 1, 4, "YES", "NO" } }, 1, { 1, 0 } },
        { "an empty list", {}, 9, {} },
    };

    for( const auto & sCase : sCases )
    {
        EXPECT_EQ( OrderOf( sCase.mGrants, sCase.mOwner ), sCase.mOrder ) << sCase.mName;
    }
}

TEST_F( PrintDDLGrantTest, LongChainStoredBackwardsIsOrderedFromTheOwner )
{
    const int          sLength = 3000;
    std::vector<Grant> sGrants;
    std::vector<int>   sExpected;

    /* grantee i + 1 received from i; the owner 10 starts the chain; fetched last link first */
    for( int i = sLength - 1; i >= 0; i-- )
    {
        // The first grant fetched is 3009 to 3010 at position 0, and the owner's grant 10 to 11
        // ends up at position 2999. The expected order therefore runs from 2999 down to 0, the
        // same values i takes here.
        sGrants.push_back( { 10 + i, 11 + i, "NO", "YES" } );
        sExpected.push_back( i );
    }

    EXPECT_EQ( OrderOf( sGrants, 10 ), sExpected );
}

TEST_F( PrintDDLGrantTest, StatementOfEachKind )
{
    const std::string sHead = "\nSET SESSION AUTHORIZATION \"A4\"; \nGRANT \n    ";
    const std::string sTail = " \n    TO \"A5\" \n;\nCOMMIT;\n";
    struct Case
    {
        ztqGrantKind mKind;
        std::string  mText;
    };
    // The kind decides which names are used: a database takes none, a tablespace or schema only
    // the first, a column all three. Sequences and procedures print USAGE and EXECUTE although
    // Print passes "SELECT".
    const Case sCases[] = {
        { ZTQ_GRANT_KIND_DATABASE, "SELECT ON DATABASE" },
        { ZTQ_GRANT_KIND_SPACE, "SELECT ON TABLESPACE \"S1\"" },
        { ZTQ_GRANT_KIND_SCHEMA, "SELECT ON SCHEMA \"S1\"" },
        { ZTQ_GRANT_KIND_TABLE, "SELECT ON TABLE \"S1\".\"T\"" },
        { ZTQ_GRANT_KIND_COLUMN, "SELECT ( \"C\" ) ON TABLE \"S1\".\"T\"" },
        { ZTQ_GRANT_KIND_SEQUENCE, "USAGE ON SEQUENCE \"S1\".\"T\"" },
        { ZTQ_GRANT_KIND_PROCEDURE, "EXECUTE ON PROCEDURE \"S1\".\"T\"" },
    };

    for( const auto & sCase : sCases )
    {
        EXPECT_EQ( Print( { { 4, 5, "NO", "NO" } }, 4, sCase.mKind, STL_SUCCESS ), sHead + sCase.mText + sTail )
            << sCase.mKind;
    }
}

TEST_F( PrintDDLGrantTest, SystemGrantsPrintUnderSysAndSkippedOnesNotAtAll )
{
    // The skipped grant 1 to 4 prints nothing, yet it links A4 to the owner, so the grant 4 to 6
    // is ordered after 1 to 5.
    std::string sOut = Print( { { 1, 4, "YES", "YES" }, { 1, 5, "NO", "NO" }, { 4, 6, "NO", "YES" } }, 1,
                              ZTQ_GRANT_KIND_DATABASE, STL_SUCCESS );

    EXPECT_EQ( sOut,
               "\nSET SESSION AUTHORIZATION \"SYS\"; \nGRANT \n    SELECT ON DATABASE \n    TO \"A5\" \n;\nCOMMIT;\n"
               "\nSET SESSION AUTHORIZATION \"A4\"; \nGRANT \n    SELECT ON DATABASE \n    TO \"A6\" "
               "\n    WITH GRANT OPTION \n;\nCOMMIT;\n" );
}

TEST_F( PrintDDLGrantTest, QuotesInGrantorAndGranteeNamesAreDoubled )
{
    ztqPrivOrder sList;

    ztqInitPrivOrder( &sList );
    // Added directly because NameOf cannot produce quotes. Each quote is doubled on its own, so
    // the two adjacent ones in the grantee become four.
    ASSERT_EQ( ztqAddPrivItem( &sList, 4, "a\"b", 5, "c\"\"d", "NO", "NO", &mRegion, &mErrorStack ), STL_SUCCESS );
    ztqBuildPrivOrder( &sList, 4 );
    testing::internal::CaptureStdout();
    EXPECT_EQ( ztqPrintGrantByPrivOrder( &mBuffer, &sList, ZTQ_GRANT_KIND_DATABASE, "X", "", "", "", &mErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( testing::internal::GetCapturedStdout(),
               "\nSET SESSION AUTHORIZATION \"a\"\"b\"; \nGRANT \n    X ON DATABASE \n    TO \"c\"\"\"\"d\" "
               "\n;\nCOMMIT;\n" );
}

TEST_F( PrintDDLGrantTest, DdlsizeTooSmallFailsAtTheGrantThatDoesNotFitKeepingThoseBefore )
{
    const std::string sFirst =
        "\nSET SESSION AUTHORIZATION \"A4\"; \nGRANT \n    SELECT ON TABLE \"S1\".\"T\" \n    TO \"A5\" ";
    const std::string sSecond =
        "\nSET SESSION AUTHORIZATION \"A5\"; \nGRANT \n    SELECT ON TABLE \"S1\".\"T\" \n    TO \"A6\" "
        "\n    WITH GRANT OPTION ";
    // The measured text stops before the closing "\n;\nCOMMIT;\n", which does not count towards
    // the limit. The lengths are 83 and 106: size 86 prints nothing, 87 and 109 print only the
    // first grant, and 110 prints both.
    const stlInt32 sFirstSize  = (stlInt32)sFirst.size();
    const stlInt32 sSecondSize = (stlInt32)sSecond.size();

    struct Case
    {
        stlInt32    mDdlSize;
        stlStatus   mStatus;
        std::string mOut;
    };
    /* a statement prints when its length plus 3 stays below DDLSIZE */
    const Case sCases[] = {
        { sFirstSize + 3, STL_FAILURE, "" },
        { sFirstSize + 4, STL_FAILURE, sFirst + "\n;\nCOMMIT;\n" },
        { sSecondSize + 3, STL_FAILURE, sFirst + "\n;\nCOMMIT;\n" },
        { sSecondSize + 4, STL_SUCCESS, sFirst + "\n;\nCOMMIT;\n" + sSecond + "\n;\nCOMMIT;\n" },
    };

    for( const auto & sCase : sCases )
    {
        // Clears the error of the previous case, so the code checked below belongs to this one.
        STL_INIT_ERROR_STACK( &mErrorStack );
        gZtqDdlSize = sCase.mDdlSize;
        ASSERT_EQ( ztqAllocDdlBuffer( &mBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( Print( { { 4, 5, "NO", "NO" }, { 5, 6, "NO", "YES" } }, 4, ZTQ_GRANT_KIND_TABLE, sCase.mStatus ),
                   sCase.mOut ) << sCase.mDdlSize;
        if( sCase.mStatus == STL_FAILURE )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE ) << sCase.mDdlSize;
        }
    }
}

TEST_F( PrintDDLGrantTest, ResultOffPrintsNothingButStillChecksDdlsize )
{
    gZtqPrintResult = STL_FALSE;
    EXPECT_EQ( Print( { { 4, 5, "NO", "YES" } }, 4, ZTQ_GRANT_KIND_SCHEMA, STL_SUCCESS ), "" );

    // The text up to and including "GRANT " already takes 40 characters, so the statement cannot
    // fit. The failure shows that the length is checked even when nothing is displayed.
    gZtqDdlSize = 40;
    ASSERT_EQ( ztqAllocDdlBuffer( &mBuffer, &mRegion, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( Print( { { 4, 5, "NO", "YES" } }, 4, ZTQ_GRANT_KIND_SCHEMA, STL_FAILURE ), "" );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_NOT_ENOUGH_DDLSIZE );
}

}  // namespace
