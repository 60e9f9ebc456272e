/*
 * zlsStmtAttrAnswerPeerTest.cpp: a statement command the server answers
 * about something else than what was asked (another kind of value, another
 * attribute, another statement, a negative length for a text) drops the
 * link: the call reports 08S01 and nothing of the answer reaches the
 * application or the statement.
 */
#include <cstring>
#include <string>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

enum class AskedBy
{
    TIMEOUT,        /* SQLGetStmtAttr SQL_ATTR_QUERY_TIMEOUT */
    PLAN,           /* SQLGetStmtAttr SQL_ATTR_EXPLAIN_PLAN_TEXT */
    SET_ATTR,       /* SQLSetStmtAttr SQL_ATTR_CURSOR_HOLDABLE */
    CURSOR_NAME     /* SQLGetCursorName of a name the server chose */
};

struct AttrAnswerCase
{
    const char * mName;
    const char * mFault;       /* the peer's fault switch */
    AskedBy      mAsked;
    SQLRETURN    mReturn;
};

const AttrAnswerCase gAttrAnswerCases[] = {
    { "TimeoutAnsweredAsText", "stmt-attr-answer=other-kind", AskedBy::TIMEOUT, SQL_ERROR },
    { "PlanAnsweredAsAnInteger", "stmt-attr-answer=other-kind", AskedBy::PLAN, SQL_ERROR },
    { "TimeoutAnsweredForAnotherAttribute", "stmt-attr-answer=other-attribute", AskedBy::TIMEOUT, SQL_ERROR },
    { "PlanAnsweredForAnotherAttribute", "stmt-attr-answer=other-attribute", AskedBy::PLAN, SQL_ERROR },
    { "PlanWithANegativeLength", "stmt-attr-answer=negative-length", AskedBy::PLAN, SQL_ERROR },
    /* an integer's length says nothing the driver uses */
    { "TimeoutWithANegativeLength", "stmt-attr-answer=negative-length", AskedBy::TIMEOUT, SQL_SUCCESS },
    { "TimeoutAnsweredForAnotherStatement", "other-sid", AskedBy::TIMEOUT, SQL_ERROR },
    { "PlanAnsweredForAnotherStatement", "other-sid", AskedBy::PLAN, SQL_ERROR },
    { "SetAttrAnsweredForAnotherStatement", "other-sid", AskedBy::SET_ATTR, SQL_ERROR },
    { "CursorNameAnsweredForAnotherStatement", "other-sid", AskedBy::CURSOR_NAME, SQL_ERROR },
};

class AttrAnswerPeerTest : public StmtPeerTest, public ::testing::WithParamInterface<AttrAnswerCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--fault", GetParam().mFault };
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
    const stlInt64 sStmtId = ( (zlsStmt *)mStmt )->mStmtId;
    switch( sCase.mAsked )
    {
        case AskedBy::TIMEOUT:
            sReturn = SQLGetStmtAttr( mStmt, SQL_ATTR_QUERY_TIMEOUT, &sTimeout, 0, NULL );
            break;
        case AskedBy::PLAN:
            sReturn = SQLGetStmtAttr( mStmt, SQL_ATTR_EXPLAIN_PLAN_TEXT, sPlan, sizeof( sPlan ), &sLength );
            break;
        case AskedBy::SET_ATTR:
            sReturn = SQLSetStmtAttr( mStmt, SQL_ATTR_CURSOR_HOLDABLE, (SQLPOINTER)SQL_NONHOLDABLE, 0 );
            break;
        case AskedBy::CURSOR_NAME:
        {
            SQLSMALLINT sNameLength = 0;
            sReturn = SQLGetCursorName( mStmt, sPlan, sizeof( sPlan ), &sNameLength );
            break;
        }
    }
    /* the statement still names itself */
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mStmtId, sStmtId );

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
    if( sCase.mAsked == AskedBy::CURSOR_NAME )
    {
        EXPECT_EQ( sPlan[0], 0x55 );
    }
}

INSTANTIATE_TEST_SUITE_P( Answers, AttrAnswerPeerTest, ::testing::ValuesIn( gAttrAnswerCases ),
                          []( const ::testing::TestParamInfo<AttrAnswerCase> & aInfo )
                          { return std::string( aInfo.param.mName ); } );

}  // namespace
