/*
 * zlsStmtAttrAnswerPeerTest.cpp: a statement attribute the server answers
 * about something else than what was asked (another kind of value, another
 * attribute, another statement, a negative length for a text) drops the
 * link, SQLGetStmtAttr reports 08S01 and nothing of the answer reaches the
 * application.
 */
#include <cstring>
#include <string>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

struct AttrAnswerCase
{
    const char * mName;
    const char * mFault;       /* the peer's stmt-attr-answer kind */
    bool         mPlanText;    /* SQL_ATTR_EXPLAIN_PLAN_TEXT, else SQL_ATTR_QUERY_TIMEOUT */
    SQLRETURN    mReturn;
};

const AttrAnswerCase gAttrAnswerCases[] = {
    { "TimeoutAnsweredAsText", "other-kind", false, SQL_ERROR },
    { "PlanAnsweredAsAnInteger", "other-kind", true, SQL_ERROR },
    { "TimeoutAnsweredForAnotherAttribute", "other-attribute", false, SQL_ERROR },
    { "PlanAnsweredForAnotherAttribute", "other-attribute", true, SQL_ERROR },
    { "TimeoutAnsweredForAnotherStatement", "other-sid", false, SQL_ERROR },
    { "PlanAnsweredForAnotherStatement", "other-sid", true, SQL_ERROR },
    { "PlanWithANegativeLength", "negative-length", true, SQL_ERROR },
    /* an integer's length says nothing the driver uses */
    { "TimeoutWithANegativeLength", "negative-length", false, SQL_SUCCESS },
};

class AttrAnswerPeerTest : public StmtPeerTest, public ::testing::WithParamInterface<AttrAnswerCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--fault", std::string( "stmt-attr-answer=" ) + GetParam().mFault };
    }
};

TEST_P( AttrAnswerPeerTest, AnAnswerToAnotherQuestionDropsTheLink )
{
    const AttrAnswerCase & sCase = GetParam();
    SQLCHAR                sPlan[16];
    SQLULEN                sTimeout = 12345;
    SQLINTEGER             sLength = 777;
    SQLRETURN              sReturn;

    std::memset( sPlan, 0x55, sizeof( sPlan ) );
    ASSERT_EQ( Prepare( "SELECT 1 FROM DUAL" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    if( sCase.mPlanText )
    {
        sReturn = SQLGetStmtAttr( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sPlan, sizeof( sPlan ), &sLength );
    }
    else
    {
        sReturn = SQLGetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, &sTimeout, 0, NULL );
    }

    EXPECT_EQ( sReturn, sCase.mReturn ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    if( sCase.mReturn == SQL_ERROR )
    {
        EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" );
        EXPECT_EQ( sTimeout, 12345u );
        EXPECT_EQ( sLength, 777 );
    }
    else
    {
        EXPECT_EQ( sTimeout, 0u );
    }
}

INSTANTIATE_TEST_SUITE_P( Answers, AttrAnswerPeerTest, ::testing::ValuesIn( gAttrAnswerCases ),
                          []( const ::testing::TestParamInfo<AttrAnswerCase> & aInfo )
                          { return std::string( aInfo.param.mName ); } );

}  // namespace
