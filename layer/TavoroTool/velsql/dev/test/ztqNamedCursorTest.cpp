/*
 * ztqNamedCursorTest.cpp: a declared cursor keeps its references, and the
 * classifier gives an OPEN of it those references.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqExecute.h>
#include <ztqNamedCursor.h>
#include <ztqSqlParser.h>

namespace
{

// Fixture for cursors that outlive the command that declared them. Declare records a cursor from a
// parsed statement, Classify parses later text, and Names turns the references of the resulting
// tree into strings a test can compare.
class NamedCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        // The named cursors are not part of the fixture's region, so destroying the region would
        // leave them for the next test to find.
        ztqDestAllNamedCursor();
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    ztqSqlTree * Classify( const std::string & aText )
    {
        ztqSqlTree * sTree = NULL;
        // The parser is given a writable pointer, so it works on a copy kept in the fixture, not
        // on the caller's constant text.
        mTexts.push_back( aText );
        EXPECT_EQ( ztqSqlParseIt( mTexts.back().data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS ) << aText;
        return sTree;
    }

    /* What the pipeline does after a DECLARE ran: the record is the command's, in its region. */
    void Declare( const std::string & aText )
    {
        ztqSqlTree * sTree = Classify( aText );
        ztqSqlStmt * sStmt = NULL;
        ASSERT_NE( sTree, nullptr );
        ASSERT_EQ( sTree->mStmtType, ZTQ_STMT_DECLARE_CURSOR );
        ASSERT_EQ( ztqAllocSqlStmt( &sStmt, sTree, NULL, &mRegion, &mErrorStack ), STL_SUCCESS );
        ASSERT_EQ( ztqAddNamedCursor( sStmt, &mErrorStack ), STL_SUCCESS );
    }

    static std::vector<std::string> Names( const ztqSqlTree * aTree )
    {
        std::vector<std::string> sNames;
        // The list is walked in its own order, so the comparison checks the order as well as the
        // content. A reference named a with bind type 1 becomes "a/1".
        for( ztqHostVariable * sRef = aTree->mHostVarList; sRef != NULL; sRef = sRef->mNext )
        {
            sNames.push_back( std::string( sRef->mName ) + "/" + std::to_string( sRef->mBindType ) );
        }
        return sNames;
    }

    stlErrorStack          mErrorStack;
    stlRegionMem           mRegion;
    std::vector<std::string> mTexts;
};

// The name two is declared twice with different references: OPEN must give z from the second
// declaration, not x and y from the first.
TEST_F( NamedCursorTest, OpenCarriesTheReferencesOfTheNewestDeclarationOfItsName )
{
    Declare( "DECLARE c CURSOR FOR SELECT * FROM t WHERE a = :a" );
    Declare( "DECLARE two CURSOR FOR SELECT * FROM t WHERE a = :x AND b = :y :yi" );
    Declare( "DECLARE two CURSOR FOR SELECT * FROM t WHERE a = :z" );

    /* the command's region goes; the cursors' copies stay */
    STL_IGNORE( stlClearRegionMem( &mRegion ) );

    struct Case
    {
        const char               * mOpen;
        std::vector<std::string>   mReferences;
    };
    // The second row shows that case does not matter in the name. An undeclared name and a CLOSE
    // both end with an empty list and still parse successfully.
    const Case sCases[] = {
        { "OPEN c", { "a/1" } },
        { "open C", { "a/1" } },
        { "OPEN two", { "z/1" } },
        { "OPEN d", {} },
        { "CLOSE c", {} },
    };
    for( const Case & sCase : sCases )
    {
        ztqSqlTree * sTree = Classify( sCase.mOpen );
        ASSERT_NE( sTree, nullptr ) << sCase.mOpen;
        EXPECT_EQ( Names( sTree ), sCase.mReferences ) << sCase.mOpen;
    }

    // With the cursors gone the same OPEN still parses, but finds nothing to carry.
    ztqDestAllNamedCursor();
    EXPECT_EQ( Names( Classify( "OPEN c" ) ), std::vector<std::string>() );
}

}  // namespace
