/*
 * ztqSqlParserTest.cpp: the SQL scanner (tokens, keywords, quotes,
 * comments, positions and caret texts) and the statement classifier
 * (statement and object types, host-variable references, rejected forms),
 * over a corpus of statements of every form and over random texts built
 * from the dialect's tokens.
 */
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>

namespace
{

struct Token
{
    stlInt32    mCode;
    std::string mValue;   /* "-" for a token without a value */

    bool operator==( const Token & aOther ) const
    {
        return ( mCode == aOther.mCode ) && ( mValue == aOther.mValue );
    }
};

std::ostream & operator<<( std::ostream & aOut, const Token & aToken )
{
    return aOut << "{" << aToken.mCode << ", \"" << aToken.mValue << "\"}";
}

class SqlParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    std::vector<Token> Scan( const std::string & aText )
    {
        std::vector<Token> sTokens;
        void             * sValue;
        stlInt32           sLocation;
        stlInt32           sCode;

        mText = aText;
        ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
        while( ( sCode = ztqSqllex( &sValue, &sLocation, &mScanner ) ) != ZTQ_TOKEN_END )
        {
            sTokens.push_back( { sCode, sValue == NULL ? "-" : std::string( (const char *)sValue ) } );
        }
        return sTokens;
    }

    static stlInt32 Keyword( const char * aWord )
    {
        const ztqKeyWord * sKeyWord = ztqSqlScanKeyWordLookup( aWord );
        return ( sKeyWord == NULL ) ? -1 : sKeyWord->mTokenCode;
    }

    std::string          mText;
    stlErrorStack        mErrorStack;
    stlRegionMem         mRegion;
    ztqSqlParseContext   mContext;
    ztqSqlScanner        mScanner;
    ztqSqlAllocPair      mAllocator;
};

/* ---------------------------------------------------------------- keywords */

TEST_F( SqlParserTest, KeywordTableIsSortedWithOneCodeEach )
{
    std::vector<bool> sSeen( 1300, false );

    ASSERT_EQ( ztqSqlKeyWordCount, 934 );
    for( stlInt32 i = 0; i < ztqSqlKeyWordCount; i++ )
    {
        const ztqKeyWord & sRow = ztqSqlKeyWordList[i];
        if( i > 0 )
        {
            EXPECT_LT( strcmp( ztqSqlKeyWordList[i - 1].mKeyWord, sRow.mKeyWord ), 0 ) << sRow.mKeyWord;
        }
        EXPECT_GE( sRow.mTokenCode, 265 );
        EXPECT_LE( sRow.mTokenCode, 1201 );
        EXPECT_NE( sRow.mTokenCode, 267 );
        EXPECT_NE( sRow.mTokenCode, 274 );
        EXPECT_NE( sRow.mTokenCode, 275 );
        EXPECT_FALSE( sSeen[sRow.mTokenCode] ) << sRow.mKeyWord;
        sSeen[sRow.mTokenCode] = true;
        EXPECT_LE( strlen( sRow.mKeyWord ), 32u );
        EXPECT_EQ( ztqSqlScanKeyWordLookup( sRow.mKeyWord ), &sRow );
    }
}

TEST_F( SqlParserTest, KeywordLookupIsExactAndBounded )
{
    EXPECT_NE( Keyword( "SELECT" ), -1 );
    EXPECT_NE( Keyword( "CURRENT_TRANSFORM_GROUP_FOR_TYPE" ), -1 );
    EXPECT_NE( Keyword( "ZONE" ), -1 );
    EXPECT_EQ( Keyword( "select" ), -1 );
    EXPECT_EQ( Keyword( "SELEC" ), -1 );
    EXPECT_EQ( Keyword( "" ), -1 );
    EXPECT_EQ( Keyword( std::string( 64, 'A' ).c_str() ), -1 );
}

/* ----------------------------------------------------------------- tokens */

TEST_F( SqlParserTest, TokensByLongestMatchAndRuleOrder )
{
    const stlInt32 sSelect = Keyword( "SELECT" );
    const stlInt32 sEnd = Keyword( "END" );
    const stlInt32 sExec = Keyword( "EXEC" );
    const stlInt32 sWith = Keyword( "WITH" );
    const stlInt32 sData = Keyword( "DATA" );
    const stlInt32 sTime = Keyword( "TIME" );
    const stlInt32 sFull = Keyword( "FULL" );

    struct Case
    {
        std::string        mText;
        std::vector<Token> mTokens;
    };
    const std::vector<Case> sCases =
    {
        { "1..10",            { { 1237, "1" }, { 274, "-" }, { 1237, "10" } } },
        { "1.2.3",            { { 1239, "1.2" }, { 1239, ".3" } } },
        { "1e",               { { 1237, "1" }, { 1235, "E" } } },
        { "1e5 1.5E-3 1.e5",  { { 1240, "1e5" }, { 1240, "1.5E-3" }, { 1240, "1.e5" } } },
        { "'it''s'",          { { 1241, "it's" } } },
        { "''",               { { 1241, "" } } },
        { "'abc",             { { 1203, "-" }, { 1235, "ABC" } } },
        { "X'0A' x''",        { { 1238, "0A" }, { 1238, "" } } },
        { "X'ab cd'",         { { 1238, "ab cd" } } },
        { "X'GG'",            { { 1235, "X" }, { 1241, "GG" } } },
        { "X'012'",           { { 1235, "X" }, { 1241, "012" } } },
        { "/*+ FULL(q) */",   { { 1233, "-" }, { sFull, "FULL" }, { 262, "-" }, { 1235, "Q" }, { 263, "-" },
                                { 1234, "-" } } },
        { "/**/",             {} },
        { "q/* x */r",        { { 1235, "Q" }, { 1235, "R" } } },
        { "q -- c\nr // d",   { { 1235, "Q" }, { 1235, "R" } } },
        { "/* x",             { { 261, "-" }, { 260, "-" }, { 1235, "X" } } },
        { "with \n time  zone", { { 1244, "-" } } },
        { "WITH DATA",        { { 1245, "-" } } },
        { "with no data",     { { 1246, "-" } } },
        { "WITH /*x*/ DATA",  { { sWith, "WITH" }, { sData, "DATA" } } },
        { "WITH TIME",        { { sWith, "WITH" }, { sTime, "TIME" } } },
        { "not deferrable not enforced in reverse", { { 1247, "-" }, { 1248, "-" }, { 1249, "-" } } },
        { "INTO DESCRIPTOR USING DESCRIPTOR", { { 1251, "-" }, { 1250, "-" } } },
        { "END-EXEC",         { { 1252, "-" } } },
        { "END - EXEC",       { { sEnd, "END" }, { 259, "-" }, { sExec, "EXEC" } } },
        { "_ _a $q",          { { 1216, "-" }, { 1235, "_A" }, { 1227, "-" }, { 1235, "Q" } } },
        { "select",           { { sSelect, "SELECT" } } },
        { "my_col$1",         { { 1235, "MY_COL$1" } } },
        { "\"My Col\"",       { { 1242, "My Col" } } },
        { "\"a\"\"b\"",       { { 1242, "a" }, { 1242, "b" } } },
        { "\"opus",           { { 1204, "-" }, { 1235, "OPUS" } } },
        { "(+) ( + )",        { { 1230, "-" }, { 1230, "-" } } },
        { ":= : = ||",        { { 275, "-" }, { 1214, "-" }, { 1222, "-" }, { 267, "-" } } },
        { "<> != <= >= << >>", { { 1223, "-" }, { 1224, "-" }, { 1225, "-" }, { 1226, "-" }, { 1231, "-" },
                                 { 1232, "-" } } },
        { "?" "?( ?" "?) ? ^ | < > =", { { 1212, "-" }, { 1213, "-" }, { 1217, "-" }, { 1218, "-" }, { 1219, "-" },
                                        { 1220, "-" }, { 1221, "-" }, { 1222, "-" } } },
        { "+-* /,.;\\%&[]{}#@", { { 258, "-" }, { 259, "-" }, { 260, "-" }, { 261, "-" }, { 264, "-" },
                                 { 1202, "-" }, { 1215, "-" }, { 1205, "-" }, { 1206, "-" }, { 1207, "-" },
                                 { 1208, "-" }, { 1209, "-" }, { 1210, "-" }, { 1211, "-" }, { 1228, "-" },
                                 { 1229, "-" } } },
        { "! ~ `\x01",        { { 1243, "!" }, { 1243, "~" }, { 1243, "`" }, { 1243, "\x01" } } },
        { "\xED\x95\x9C\xEA\xB8\x80" "q", { { 1235, "\xED\x95\x9C\xEA\xB8\x80" "Q" } } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        EXPECT_EQ( Scan( sCase.mText ), sCase.mTokens );
    }
}

TEST_F( SqlParserTest, LongWordIsAnIdentifierWithoutLookup )
{
    std::string sWord( 64, 'S' );
    std::vector<Token> sTokens = Scan( sWord );

    ASSERT_EQ( sTokens.size(), 1u );
    EXPECT_EQ( sTokens[0].mCode, 1235 );
    EXPECT_EQ( sTokens[0].mValue, sWord );
}

/* ------------------------------------------------------ positions and carets */

TEST_F( SqlParserTest, TokenOnALaterLineGetsItsLineAndColumn )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT\n  q,\n\n   bb";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ASSERT_NE( ztqSqllex( &sValue, &sLocation, &mScanner ), 0 );    /* SELECT */
    EXPECT_EQ( mContext.mLineNo, 1 );
    EXPECT_EQ( mContext.mColumn, 1 );
    EXPECT_EQ( mContext.mLength, 6 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1235 ); /* q */
    EXPECT_EQ( mContext.mLineNo, 2 );
    EXPECT_EQ( mContext.mColumn, 3 );
    EXPECT_EQ( sLocation, 9 );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 264 );  /* , */
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1235 ); /* bb */
    EXPECT_EQ( mContext.mLineNo, 4 );
    EXPECT_EQ( mContext.mColumn, 4 );
    EXPECT_EQ( mContext.mLength, 2 );
    EXPECT_EQ( sLocation, 16 );
}

TEST_F( SqlParserTest, CaretTextMarksTheLastToken )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT * FORM t";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    for( int i = 0; i < 3; i++ )
    {
        ztqSqllex( &sValue, &sLocation, &mScanner );
    }
    ztqSqlerror( &sLocation, &mContext, &mScanner, "syntax error" );
    EXPECT_EQ( mContext.mErrorStatus, 1 );
    ASSERT_NE( mContext.mErrorMsg, nullptr );
    EXPECT_EQ( std::string( mContext.mErrorMsg ), "\nSELECT * FORM t\n         ^  ^\nError at line 1" );
}

TEST_F( SqlParserTest, CaretOfAStringSpanningLinesStartsInColumnOneOfItsLastLine )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "SELECT\n\t'ab\ncd' x";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ztqSqllex( &sValue, &sLocation, &mScanner );
    ASSERT_EQ( ztqSqllex( &sValue, &sLocation, &mScanner ), 1241 );
    EXPECT_STREQ( (const char *)sValue, "ab\ncd" );
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( std::string( mContext.mErrorMsg ), "\ncd' x\n^ ^\nError at line 3" );
}

TEST_F( SqlParserTest, SuppressedErrorBuildsNothing )
{
    void     * sValue;
    stlInt32   sLocation;

    mText = "x";
    ztqSqlInitParseContext( &mContext, &mScanner, &mAllocator, mText.data(), &mRegion, &mErrorStack );
    ztqSqllex( &sValue, &sLocation, &mScanner );
    mContext.mNoError = STL_TRUE;
    ztqSqlerror( &sLocation, &mContext, &mScanner, NULL );
    EXPECT_EQ( mContext.mErrorStatus, 0 );
    EXPECT_EQ( mContext.mErrorMsg, nullptr );
}

/* ------------------------------------------------------------- classifier */

TEST_F( SqlParserTest, StatementKindByLeadingWords )
{
    struct Case
    {
        const char * mText;
        stlInt32     mStmtType;
        stlInt32     mObjectType;
        const char * mName;
    };
    const Case sCases[] =
    {
        { "SELECT * FROM t",                                    0,  10, NULL },
        { "(SELECT 1 FROM dual) UNION (SELECT 2 FROM dual)",    0,  10, NULL },
        { "select a from t where b in (select c into x from u)", 0, 10, NULL },
        { "SELECT a INTO :x FROM t",                            1,  10, NULL },
        { "SELECT /*+ NOSUCHHINT(x y z) */ * FROM t",           0,  10, NULL },
        { "INSERT INTO t VALUES (1)",                           4,  10, NULL },
        { "UPDATE /*+ x y */ t SET a = 1",                      5,  10, NULL },
        { "DELETE FROM t WHERE CURRENT OF c",                   6,  10, NULL },
        { "CREATE GLOBAL TEMPORARY TABLE t (a INT)",            7,  10, NULL },
        { "create table t (a int);",                            7,  10, NULL },
        { "DROP TABLE t",                                       8,  10, NULL },
        { "ALTER FIXED TABLE t ADD x",                          9,  10, NULL },
        { "ANALYZE TABLE t",                                    10, 10, NULL },
        { "ANALYZE SYSTEM",                                     10, 19, NULL },
        { "TRUNCATE TABLE t",                                   11, 10, NULL },
        { "ALTER DATABASE MOUNT",                               9,  0,  NULL },
        { "CREATE CLUSTER GROUP g",                             7,  1,  NULL },
        { "ALTER CLUSTER LOCATION x",                           9,  19, NULL },
        { "CREATE USER u IDENTIFIED BY p",                      7,  11, NULL },
        { "DROP PROFILE p",                                     8,  18, NULL },
        { "CREATE UNDO TABLESPACE ts",                          7,  9,  NULL },
        { "CREATE SCHEMA s",                                    7,  6,  NULL },
        { "CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual",     7,  12, NULL },
        { "ALTER SEQUENCE s RESTART",                           9,  3,  NULL },
        { "CREATE OR REPLACE PUBLIC SYNONYM s FOR t",           7,  17, NULL },
        { "CREATE UNIQUE INDEX i ON t (a)",                     7,  2,  NULL },
        { "CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END",   7,  7,  NULL },
        { "DROP FUNCTION f",                                    8,  8,  NULL },
        { "GRANT SELECT ON t TO u",                             15, 19, NULL },
        { "REVOKE SELECT ON t FROM u",                          16, 19, NULL },
        { "SAVEPOINT s",                                        7,  15, NULL },
        { "RELEASE SAVEPOINT s",                                8,  15, NULL },
        { "COMMIT WORK",                                        12, 19, NULL },
        { "ROLLBACK TO SAVEPOINT s",                            13, 19, NULL },
        { "ALTER SYSTEM SWITCH LOGFILE",                        9,  5,  NULL },
        { "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'",   9,  4,  "NLS_DATE_FORMAT" },
        { "LOCK TABLE t IN EXCLUSIVE MODE",                     24, 10, NULL },
        { "COMMENT ON TABLE t IS 'x'",                          25, 19, NULL },
        { "SET CONSTRAINTS ALL DEFERRED",                       17, 14, NULL },
        { "SET LOCAL TRANSACTION READ ONLY",                    17, 16, NULL },
        { "SET TIME ZONE LOCAL",                                17, 4,  NULL },
        { "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM t",     18, 19, "C" },
        { "OPEN c",                                             19, 19, "C" },
        { "CLOSE c",                                            20, 19, "C" },
        { "FETCH NEXT FROM c INTO :a",                          21, 19, NULL },
        { "TEST x",                                             22, 19, NULL },
        { "CALL p(1)",                                          26, 7,  NULL },
        { "BEGIN NULL; END;",                                   27, 19, NULL },
        { "DECLARE x INTEGER; BEGIN x := 1; END;",              27, 19, NULL },
        { "<<lbl>> BEGIN NULL; END;",                           27, 19, NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        ASSERT_NE( sTree, nullptr );
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        EXPECT_EQ( sTree->mKind, 1 );
        EXPECT_EQ( sTree->mStmtType, sCase.mStmtType );
        EXPECT_EQ( sTree->mObjectType, sCase.mObjectType );
        if( sCase.mName == NULL )
        {
            EXPECT_EQ( sTree->mName, nullptr );
        }
        else
        {
            ASSERT_NE( sTree->mName, nullptr );
            EXPECT_STREQ( sTree->mName, sCase.mName );
        }
    }
}

TEST_F( SqlParserTest, EmptyStatementIsNothingToExecute )
{
    for( const char * sText : { "", ";", "  -- only a comment\n", "/* c */ ;" } )
    {
        std::string  sCopy = sText;
        ztqSqlTree * sTree = NULL;

        ASSERT_EQ( ztqSqlParseIt( sCopy.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sTree, ZTQ_SQL_TREE_NOTHING );
    }
}

TEST_F( SqlParserTest, HostVariableReferencesInOrderWithTheirKinds )
{
    struct Reference
    {
        std::string mName;
        stlInt32    mBindType;
        std::string mIndicator;  /* name of the indicator, empty for none */
    };
    struct Case
    {
        const char *           mText;
        std::vector<Reference> mReferences;
    };
    const std::vector<Case> sCases =
    {
        { "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y",
          { { "x", 2, "xi" }, { "xi", 4, "" }, { "y", 1, "" } } },
        { "SELECT a INTO :x :xi FROM t",
          { { "x", 2, "xi" }, { "xi", 4, "" } } },
        { "SELECT a, b INTO :x, :y FROM t WHERE c = :z",
          { { "x", 2, "" }, { "y", 2, "" }, { "z", 1, "" } } },
        { "BEGIN :x := :y + 1; END;",
          { { "x", 2, "" }, { "y", 1, "" } } },
        { "SELECT :1 FROM DUAL",            { { "1", 1, "" } } },
        { "SELECT :select FROM DUAL",       { { "select", 1, "" } } },
        { "SELECT : \"Mixed Name\" FROM DUAL", { { "\"Mixed Name\"", 1, "" } } },
        { "INSERT INTO t VALUES (:a, :b) RETURNING c INTO :c",
          { { "a", 1, "" }, { "b", 1, "" }, { "c", 2, "" } } },
        { "FETCH c INTO :a, :b",            { { "a", 2, "" }, { "b", 2, "" } } },
        { "SELECT * FROM t LIMIT :n :ignored", { { "n", 1, "" } } },
        { "SELECT * FROM t OFFSET :o ROWS FETCH FIRST :f ROWS ONLY", { { "o", 1, "" }, { "f", 1, "" } } },
        { "UPDATE t SET a = :v WHERE b = ':notavar'", { { "v", 1, "" } } },
        { "CALL p(:a, :b)",                 { { "a", 1, "" }, { "b", 1, "" } } },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS )
            << stlGetLastDetailErrorMessage( &mErrorStack );
        std::vector<Reference> sFound;
        for( ztqHostVariable * sVar = sTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
        {
            sFound.push_back( { sVar->mName, sVar->mBindType,
                                sVar->mIndicatorVariable == NULL ? "" : sVar->mIndicatorVariable->mName } );
            EXPECT_EQ( sVar->mIndicator, -1 );
            EXPECT_EQ( sVar->mSqlType, 0 );
            EXPECT_EQ( sVar->mPrecision, -1 );
            EXPECT_EQ( sVar->mScale, -1 );
        }
        ASSERT_EQ( sFound.size(), sCase.mReferences.size() );
        for( size_t i = 0; i < sFound.size(); i++ )
        {
            EXPECT_EQ( sFound[i].mName, sCase.mReferences[i].mName );
            EXPECT_EQ( sFound[i].mBindType, sCase.mReferences[i].mBindType ) << sFound[i].mName;
            EXPECT_EQ( sFound[i].mIndicator, sCase.mReferences[i].mIndicator ) << sFound[i].mName;
        }
    }
}

TEST_F( SqlParserTest, RejectedFormsWithTheirErrorsAndCarets )
{
    struct Case
    {
        const char * mText;
        bool         mNotSupported;   /* 11090 beneath 40000 */
        const char * mDetail;         /* NULL: not checked */
    };
    const Case sCases[] =
    {
        { "SELECT * FROM t WHERE a = ?",               false, "\nSELECT * FROM t WHERE a = ?\n                          ^\nError at line 1" },
        { "WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", true, "\nWITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x\n^\nError at line 1" },
        { "ROLLBACK WORK RELEASE",                     true,  "\nROLLBACK WORK RELEASE\n              ^\nError at line 1" },
        { "COMMIT RELEASE",                            true,  NULL },
        { "SELECT CURRENT_ROLE FROM dual",             true,  NULL },
        { "SELECT a FROM t UNION CORRESPONDING SELECT a FROM u", true, NULL },
        { "CREATE TABLE t (a NATIONAL CHARACTER(3))",  true,  NULL },
        { "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", true, NULL },
        { "CONNECT TO x",                              true,  NULL },
        { "PREPARE s FROM 'x'",                        true,  NULL },
        { "EXECUTE s",                                 true,  NULL },
        { "DECLARE s STATEMENT",                       true,  NULL },
        { "OPEN c USING :a",                           true,  NULL },
        { "EXECUTE SELECT 1 END-EXEC",                 false, "\nEXECUTE SELECT 1 END-EXEC\n                 ^      ^\nError at line 1" },
        { "SELECT /*+ FULL(t) * FROM t",               false, NULL },
        { "FROBNICATE t",                              false, "\nFROBNICATE t\n^        ^\nError at line 1" },
        { "SELECT a FROM t WHERE b = :",               false, NULL },
        { "SELECT a FROM t WHERE b = :(",              false, NULL },
        { "CREATE THING x",                            false, NULL },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_FAILURE );
        EXPECT_EQ( sTree, nullptr );
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 40000 );
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), sCase.mNotSupported ? 2 : 1 );
        if( sCase.mNotSupported )
        {
            EXPECT_EQ( mErrorStack.mErrorData[0].mErrorCode, 11090 );
        }
        if( sCase.mDetail != NULL )
        {
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ), sCase.mDetail );
        }
    }
}

TEST_F( SqlParserTest, IdentifierRuleForHostVariableNames )
{
    EXPECT_TRUE( ztqSqlIsIdentifier( 1235, "ABC", 3 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 992, "select", 6 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 1237, "12", 2 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 1242, "\"a b\"", 5 ) );
    EXPECT_TRUE( ztqSqlIsIdentifier( 992, "a_1$", 4 ) );
    EXPECT_FALSE( ztqSqlIsIdentifier( 1244, "WITH TIME ZONE", 14 ) );
    EXPECT_FALSE( ztqSqlIsIdentifier( 1238, "X'0A'", 5 ) );
}

/* ----------------------------------------------------------------- corpus */

/*
 * One statement of the corpus.  An accepted one has its statement type,
 * object type, name (NULL for none) and references, written as
 * "name/kind" with kind in, out or ind, and ">indicator" after a variable
 * that has one.  A rejected one has its error (40000, or 11090 beneath
 * 40000) and the line and column its first caret points at.
 */
struct CorpusCase
{
    const char * mText;
    stlInt32     mStmtType;
    stlInt32     mObjectType;
    const char * mName;
    const char * mReferences;
    stlInt32     mError;
    stlInt32     mLine;
    stlInt32     mColumn;
};

constexpr CorpusCase Accept( const char * aText, stlInt32 aStmtType, stlInt32 aObjectType,
                             const char * aName = NULL, const char * aReferences = "" )
{
    return { aText, aStmtType, aObjectType, aName, aReferences, 0, 0, 0 };
}

constexpr CorpusCase Reject( const char * aText, stlInt32 aError, stlInt32 aLine, stlInt32 aColumn )
{
    return { aText, -1, -1, NULL, NULL, aError, aLine, aColumn };
}

constexpr stlInt32 kSyntax = 40000;
constexpr stlInt32 kNotSupported = 11090;

const CorpusCase gCorpus[] =
{
    /* queries */
    Accept( "SELECT 1 FROM DUAL", 0, 10 ),
    Accept( "select * from t", 0, 10 ),
    Accept( "SELECT a, b AS bb, c cc, t.* FROM s.t", 0, 10 ),
    Accept( "SELECT DISTINCT a FROM t WHERE b > 1 AND NOT c IS NULL OR d <> 2", 0, 10 ),
    Accept( "SELECT a FROM t WHERE b BETWEEN 1 AND 10 AND c NOT IN (1, 2, 3) AND d LIKE 'x%' ESCAPE '\\'", 0, 10 ),
    Accept( "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE u.d = t.d)", 0, 10 ),
    Accept( "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u) AND b = ANY (SELECT c FROM u)", 0, 10 ),
    Accept( "SELECT a FROM t WHERE (a, b) IN ((1, 2), (3, 4))", 0, 10 ),
    Accept( "SELECT a FROM t WHERE b IS NOT TRUE AND c != 1 AND d ^= 2", 0, 10 ),
    Accept( "SELECT t.a, u.b FROM t JOIN u ON t.id = u.id LEFT OUTER JOIN v USING (id)", 0, 10 ),
    Accept( "SELECT * FROM t NATURAL JOIN u CROSS JOIN v RIGHT JOIN w ON 1 = 1 FULL OUTER JOIN x ON TRUE", 0, 10 ),
    Accept( "SELECT * FROM t INNER JOIN (u JOIN v ON u.a = v.a) ON t.a = u.a", 0, 10 ),
    Accept( "SELECT * FROM (SELECT a FROM t) AS x (c), (SELECT b FROM u) y", 0, 10 ),
    Accept( "SELECT * FROM t, u WHERE t.a = u.a (+)", 0, 10 ),
    Accept( "SELECT a, COUNT(*), SUM(DISTINCT b) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY 2 DESC NULLS LAST, a", 0, 10 ),
    Accept( "SELECT a FROM t GROUP BY ROLLUP (a, b), CUBE (c), GROUPING SETS ((a), ())", 0, 10 ),
    Accept( "SELECT CASE WHEN a > 0 THEN 'p' WHEN a < 0 THEN 'n' ELSE 'z' END FROM t", 0, 10 ),
    Accept( "SELECT CASE a WHEN 1 THEN 'one' END, CAST(a AS VARCHAR(10)), CAST(b AS DOUBLE PRECISION) FROM t", 0, 10 ),
    Accept( "SELECT CAST(a AS TIMESTAMP WITH TIME ZONE), CAST(b AS INTERVAL DAY(2) TO SECOND(3)) FROM t", 0, 10 ),
    Accept( "SELECT TRIM(LEADING 'x' FROM a), SUBSTRING(a FROM 2 FOR 3), POSITION('a' IN b), EXTRACT(YEAR FROM d) FROM t", 0, 10 ),
    Accept( "SELECT 1, -2.5, .5, 1e10, 'str', X'0A', DATE '2020-01-01', TIME '10:00:00', TIMESTAMP '2020-01-01 10:00:00' FROM DUAL", 0, 10 ),
    Accept( "SELECT INTERVAL '1' DAY, INTERVAL '1-2' YEAR TO MONTH, NULL, TRUE, FALSE FROM DUAL", 0, 10 ),
    Accept( "SELECT SYSDATE, SYSTIMESTAMP, CURRENT_DATE, CURRENT_TIMESTAMP(3), USER, ROWID, ROWNUM FROM DUAL", 0, 10 ),
    Accept( "SELECT a || b, a + b * c / d - e % f, (a + b) * c, -a, +b FROM t", 0, 10 ),
    Accept( "SELECT s.NEXTVAL, s.CURRVAL FROM DUAL", 0, 10 ),
    Accept( "SELECT LEFT(a, 2), RIGHT(a, 2), NVL(a, 0), DECODE(a, 1, 'x', 'y'), TO_CHAR(d, 'YYYY') FROM t", 0, 10 ),
    Accept( "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b), SUM(c) OVER w FROM t WINDOW w AS (ORDER BY a)", 0, 10 ),
    Accept( "SELECT \"Mixed Col\" FROM \"My Table\"", 0, 10 ),
    Accept( "SELECT a FROM t UNION SELECT a FROM u", 0, 10 ),
    Accept( "SELECT a FROM t UNION ALL SELECT a FROM u EXCEPT SELECT a FROM v INTERSECT SELECT a FROM w MINUS SELECT 1 FROM DUAL", 0, 10 ),
    Accept( "(SELECT 1 FROM dual) UNION (SELECT 2 FROM dual) ORDER BY 1", 0, 10 ),
    Accept( "((SELECT 1 FROM dual))", 0, 10 ),
    Accept( "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY", 0, 10 ),
    Accept( "SELECT a FROM t FETCH FIRST 5 PERCENT ROWS WITH TIES", 0, 10 ),
    Accept( "SELECT a FROM t LIMIT 10", 0, 10 ),
    Accept( "SELECT a FROM t LIMIT 5, 10", 0, 10 ),
    Accept( "SELECT a FROM t FOR UPDATE OF a NOWAIT", 0, 10 ),
    Accept( "SELECT a FROM t FOR UPDATE WAIT 5", 0, 10 ),
    Accept( "SELECT a FROM t FOR READ ONLY", 0, 10 ),
    Accept( "SELECT a FROM t START WITH p IS NULL CONNECT BY PRIOR id = p", 0, 10 ),
    Accept( "SELECT /*+ FULL(t) INDEX(t i) */ * FROM t", 0, 10 ),
    Accept( "SELECT /*+ NOSUCHHINT(x y z) */ * FROM t", 0, 10 ),
    Accept( "SELECT a -- the column\nFROM t /* comment */ WHERE b = 1;", 0, 10 ),
    Accept( "SELECT (SELECT MAX(b) FROM u) FROM t", 0, 10 ),
    Accept( "SELECT ((SELECT 1 FROM u) + 1) FROM t", 0, 10 ),
    Accept( "SELECT COUNT(ALL a), f(x => 1), t.f() FROM t", 0, 10 ),
    Accept( "SELECT a FROM t WHERE b SIMILAR TO 'x' AND NOT EXISTS (SELECT 1 FROM u)", 0, 10 ),
    Accept( "SELECT ts AT TIME ZONE 'UTC', ts AT LOCAL FROM t", 0, 10 ),
    Accept( "SELECT * FROM TABLE(f(1)) x, t PARTITION (p1), u SAMPLE (10) s, v TABLESAMPLE BERNOULLI (5)", 0, 10 ),
    Accept( "SELECT LISTAGG(a, ',') WITHIN GROUP (ORDER BY a), COUNT(*) FILTER (WHERE a > :m) FROM t", 0, 10, NULL,
            "m/in" ),
    Accept( "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= :n", 0, 10, NULL, "n/in" ),

    /* queries with INTO */
    Accept( "SELECT a INTO :x FROM t", 1, 10, NULL, "x/out" ),
    Accept( "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y", 1, 10, NULL, "x/out>xi xi/ind y/in" ),
    Accept( "SELECT a INTO :x :xi FROM t", 1, 10, NULL, "x/out>xi xi/ind" ),
    Accept( "SELECT a, b INTO :x, :y :yi FROM t WHERE c = :z INDICATOR :zi", 1, 10, NULL, "x/out y/out>yi yi/ind z/in>zi zi/ind" ),
    Accept( "select a from t where b in (select c into x from u)", 0, 10 ),

    /* host variables in values */
    Accept( "SELECT :1 FROM DUAL", 0, 10, NULL, "1/in" ),
    Accept( "SELECT :select FROM DUAL", 0, 10, NULL, "select/in" ),
    Accept( "SELECT : \"Mixed Name\" FROM DUAL", 0, 10, NULL, "\"Mixed Name\"/in" ),
    Accept( "SELECT * FROM t LIMIT :n :ignored", 0, 10, NULL, "n/in" ),
    Accept( "SELECT * FROM t LIMIT :n INDICATOR :ignored OFFSET :o", 0, 10, NULL, "n/in o/in" ),
    Accept( "SELECT * FROM t OFFSET :o :oi ROWS FETCH FIRST :f ROWS ONLY", 0, 10, NULL, "o/in f/in" ),
    Accept( "SELECT a FROM t WHERE b = ':notavar' AND c = :v", 0, 10, NULL, "v/in" ),
    Accept( "SELECT CASE WHEN :a > 0 THEN :b END, f(:c) FROM t WHERE d IN (:e, :f)", 0, 10, NULL,
            "a/in b/in c/in e/in f/in" ),

    /* INSERT */
    Accept( "INSERT INTO t VALUES (1)", 4, 10 ),
    Accept( "INSERT INTO s.t (a, b) VALUES (1, 'x'), (2, DEFAULT)", 4, 10 ),
    Accept( "INSERT INTO t SELECT * FROM u", 4, 10 ),
    Accept( "INSERT INTO t (a) (SELECT b FROM u)", 4, 10 ),
    Accept( "INSERT INTO t DEFAULT VALUES", 4, 10 ),
    Accept( "INSERT INSTANT TABLE INTO t VALUES (1)", 4, 10 ),
    Accept( "INSERT INTO t VALUES (:a, :b :bi)", 4, 10, NULL, "a/in b/in>bi bi/ind" ),
    Accept( "INSERT INTO t VALUES (:a, :b) RETURNING c INTO :c", 4, 10, NULL, "a/in b/in c/out" ),
    Accept( "INSERT INTO t VALUES (1) RETURN c, d INTO :c, :d INDICATOR :di", 4, 10, NULL, "c/out d/out>di di/ind" ),

    /* UPDATE */
    Accept( "UPDATE t SET a = 1", 5, 10 ),
    Accept( "UPDATE /*+ x y */ t SET a = 1", 5, 10 ),
    Accept( "UPDATE t x SET x.a = x.a + 1, b = (SELECT c FROM u) WHERE x.d = 2", 5, 10 ),
    Accept( "UPDATE t SET (a, b) = (SELECT c, d FROM u)", 5, 10 ),
    Accept( "UPDATE t SET a = 1 WHERE CURRENT OF c", 5, 10 ),
    Accept( "UPDATE INSTANT TABLE t SET a = 1", 5, 10 ),
    Accept( "UPDATE t SET a = :v WHERE b = :w RETURNING a INTO :r", 5, 10, NULL, "v/in w/in r/out" ),

    /* DELETE */
    Accept( "DELETE FROM t", 6, 10 ),
    Accept( "DELETE t WHERE a = 1", 6, 10 ),
    Accept( "DELETE /*+ FULL(t) */ FROM t WHERE CURRENT OF c", 6, 10 ),
    Accept( "DELETE INSTANT TABLE FROM t", 6, 10 ),
    Accept( "DELETE FROM t WHERE a = :a RETURNING b INTO :b", 6, 10, NULL, "a/in b/out" ),

    /* DDL */
    Accept( "CREATE TABLE t (a INT PRIMARY KEY, b VARCHAR(10) NOT NULL DEFAULT 'x', CONSTRAINT c CHECK (a > 0))", 7, 10 ),
    Accept( "create table t (a int);", 7, 10 ),
    Accept( "CREATE TABLE IF NOT EXISTS s.t (a NUMBER(10, 2)) TABLESPACE ts", 7, 10 ),
    Accept( "CREATE TABLE t AS SELECT * FROM u WHERE a = :a", 7, 10, NULL, "a/in" ),
    Accept( "CREATE GLOBAL TEMPORARY TABLE t (a INT) ON COMMIT DELETE ROWS", 7, 10 ),
    Accept( "CREATE LOCAL TEMPORARY TABLE t (a INT)", 7, 10 ),
    Accept( "CREATE INSTANT TABLE t (a INT)", 7, 10 ),
    Accept( "DROP TABLE t", 8, 10 ),
    Accept( "DROP TABLE IF EXISTS t CASCADE CONSTRAINTS", 8, 10 ),
    Accept( "DROP INSTANT TABLE t", 8, 10 ),
    Accept( "ALTER TABLE t ADD COLUMN c INT", 9, 10 ),
    Accept( "ALTER FIXED TABLE t ADD x", 9, 10 ),
    Accept( "ANALYZE TABLE t", 10, 10 ),
    Accept( "ANALYZE SYSTEM", 10, 19 ),
    Accept( "TRUNCATE TABLE t", 11, 10 ),
    Accept( "TRUNCATE INSTANT TABLE t", 11, 10 ),
    Accept( "ALTER DATABASE MOUNT", 9, 0 ),
    Accept( "CREATE CLUSTER GROUP g CLUSTER MEMBER m HOST 'h' PORT 1", 7, 1 ),
    Accept( "DROP CLUSTER GROUP g", 8, 1 ),
    Accept( "ALTER CLUSTER GROUP g ADD CLUSTER MEMBER m", 9, 1 ),
    Accept( "CREATE CLUSTER LOCATION 'x'", 7, 19 ),
    Accept( "ALTER CLUSTER LOCATION x", 9, 19 ),
    Accept( "DROP CLUSTER LOCATION x", 8, 19 ),
    Accept( "CREATE USER u IDENTIFIED BY p", 7, 11 ),
    Accept( "DROP USER u CASCADE", 8, 11 ),
    Accept( "ALTER USER u IDENTIFIED BY q", 9, 11 ),
    Accept( "CREATE PROFILE p LIMIT FAILED_LOGIN_ATTEMPTS 3", 7, 18 ),
    Accept( "DROP PROFILE p", 8, 18 ),
    Accept( "ALTER PROFILE p LIMIT PASSWORD_LIFE_TIME 10", 9, 18 ),
    Accept( "CREATE TABLESPACE ts DATAFILE 'f' SIZE 10M", 7, 9 ),
    Accept( "CREATE UNDO TABLESPACE ts", 7, 9 ),
    Accept( "CREATE TEMPORARY TABLESPACE ts MEMORY 'm' SIZE 1M", 7, 9 ),
    Accept( "CREATE DATA TABLESPACE ts", 7, 9 ),
    Accept( "ALTER TABLESPACE ts ADD DATAFILE 'g'", 9, 9 ),
    Accept( "DROP TABLESPACE ts INCLUDING CONTENTS", 8, 9 ),
    Accept( "CREATE SCHEMA s", 7, 6 ),
    Accept( "CREATE SCHEMA AUTHORIZATION u", 7, 6 ),
    Accept( "DROP SCHEMA s CASCADE", 8, 6 ),
    Accept( "CREATE VIEW v AS SELECT 1 FROM dual", 7, 12 ),
    Accept( "CREATE OR REPLACE VIEW v (a, b) AS SELECT a, b FROM t WITH READ ONLY", 7, 12 ),
    Accept( "CREATE OR REPLACE FORCE VIEW v AS SELECT a FROM t", 7, 12 ),
    Accept( "DROP VIEW v", 8, 12 ),
    Accept( "ALTER VIEW v COMPILE", 9, 12 ),
    Accept( "CREATE SEQUENCE s START WITH 1 INCREMENT BY 1", 7, 3 ),
    Accept( "DROP SEQUENCE s", 8, 3 ),
    Accept( "ALTER SEQUENCE s RESTART", 9, 3 ),
    Accept( "CREATE SYNONYM s FOR t", 7, 17 ),
    Accept( "CREATE OR REPLACE PUBLIC SYNONYM s FOR t", 7, 17 ),
    Accept( "DROP PUBLIC SYNONYM s", 8, 17 ),
    Accept( "DROP SYNONYM s", 8, 17 ),
    Accept( "CREATE INDEX i ON t (a)", 7, 2 ),
    Accept( "CREATE UNIQUE INDEX i ON t (a DESC, b)", 7, 2 ),
    Accept( "DROP INDEX i", 8, 2 ),
    Accept( "ALTER INDEX i RENAME TO j", 9, 2 ),
    Accept( "CREATE PROCEDURE p (a IN INT) AS BEGIN NULL; END", 7, 7 ),
    Accept( "CREATE OR REPLACE PROCEDURE p AS BEGIN NULL; END", 7, 7 ),
    Accept( "ALTER PROCEDURE p COMPILE", 9, 7 ),
    Accept( "DROP PROCEDURE p", 8, 7 ),
    Accept( "CREATE OR REPLACE FUNCTION f (a INT) RETURN INT AS BEGIN RETURN a + 1; END;", 7, 8 ),
    Accept( "ALTER FUNCTION f COMPILE", 9, 8 ),
    Accept( "DROP FUNCTION f", 8, 8 ),
    Accept( "ALTER SYSTEM SWITCH LOGFILE", 9, 5 ),
    Accept( "ALTER SYSTEM SET x = 1", 9, 5 ),

    /* privileges, savepoints, transactions */
    Accept( "GRANT SELECT ON t TO u", 15, 19 ),
    Accept( "GRANT CREATE SESSION TO u WITH ADMIN OPTION", 15, 19 ),
    Accept( "REVOKE SELECT ON t FROM u", 16, 19 ),
    Accept( "SAVEPOINT s", 7, 15 ),
    Accept( "RELEASE SAVEPOINT s", 8, 15 ),
    Accept( "COMMIT", 12, 19 ),
    Accept( "COMMIT WORK", 12, 19 ),
    Accept( "COMMIT FORCE 'text'", 12, 19 ),
    Accept( "COMMIT WORK FORCE 'text', 10", 12, 19 ),
    Accept( "ROLLBACK", 13, 19 ),
    Accept( "ROLLBACK WORK", 13, 19 ),
    Accept( "ROLLBACK TO SAVEPOINT s", 13, 19 ),
    Accept( "ROLLBACK WORK TO s", 13, 19 ),
    Accept( "ROLLBACK FORCE 'text'", 13, 19 ),

    /* session and system */
    Accept( "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'", 9, 4, "NLS_DATE_FORMAT" ),
    Accept( "alter session set time_zone = '+09:00'", 9, 4, "TIME_ZONE" ),
    Accept( "ALTER SESSION SET \"Odd Name\" = 1", 9, 4, "Odd Name" ),
    Accept( "LOCK TABLE t IN EXCLUSIVE MODE", 24, 10 ),
    Accept( "LOCK TABLE t, u IN SHARE MODE NOWAIT", 24, 10 ),
    Accept( "COMMENT ON TABLE t IS 'x'", 25, 19 ),
    Accept( "COMMENT ON COLUMN t.a IS 'y'", 25, 19 ),
    Accept( "SET CONSTRAINT c DEFERRED", 17, 14 ),
    Accept( "SET CONSTRAINTS ALL DEFERRED", 17, 14 ),
    Accept( "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE", 17, 16 ),
    Accept( "SET TRANSACTION ISOLATION LEVEL READ COMMITTED", 17, 16 ),
    Accept( "SET LOCAL TRANSACTION READ ONLY", 17, 16 ),
    Accept( "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", 17, 4 ),
    Accept( "SET SESSION AUTHORIZATION u", 17, 4 ),
    Accept( "SET TIME ZONE LOCAL", 17, 4 ),
    Accept( "SET TIME ZONE INTERVAL '+09:00' HOUR TO MINUTE", 17, 4 ),

    /* cursors */
    Accept( "DECLARE c CURSOR FOR SELECT * FROM t", 18, 19, "C" ),
    Accept( "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM t", 18, 19, "C" ),
    Accept( "DECLARE c SCROLL CURSOR WITHOUT HOLD FOR SELECT * FROM t FOR UPDATE", 18, 19, "C" ),
    Accept( "DECLARE \"Cur\" INSENSITIVE CURSOR FOR SELECT * FROM t", 18, 19, "Cur" ),
    Accept( "DECLARE c CURSOR FOR SELECT * FROM t WHERE a = :a AND b = :b :bi", 18, 19, "C", "a/in b/in>bi bi/ind" ),
    Accept( "OPEN c", 19, 19, "C" ),
    Accept( "CLOSE c", 20, 19, "C" ),
    Accept( "FETCH c", 21, 19 ),
    Accept( "FETCH c INTO :a, :b", 21, 19, NULL, "a/out b/out" ),
    Accept( "FETCH NEXT FROM c INTO :a", 21, 19, NULL, "a/out" ),
    Accept( "FETCH ABSOLUTE :n FROM c INTO :a :ai", 21, 19, NULL, "n/in a/out>ai ai/ind" ),
    Accept( "FETCH PRIOR IN c INTO :a", 21, 19, NULL, "a/out" ),

    /* TEST and CALL */
    Accept( "TEST x", 22, 19 ),
    Accept( "CALL p", 26, 7 ),
    Accept( "CALL p(1)", 26, 7 ),
    Accept( "CALL s.p(:a, :b + 1, 'x')", 26, 7, NULL, "a/in b/in" ),

    /* PSM blocks */
    Accept( "BEGIN NULL; END;", 27, 19 ),
    Accept( "BEGIN :x := :y + 1; END;", 27, 19, NULL, "x/out y/in" ),
    Accept( "DECLARE x INTEGER; BEGIN x := 1; END;", 27, 19 ),
    Accept( "<<lbl>> BEGIN NULL; END lbl;", 27, 19 ),
    Accept( "<<lbl>> DECLARE x INT := :init; BEGIN NULL; END;", 27, 19, NULL, "init/in" ),
    Accept( "BEGIN SELECT a INTO :a FROM t WHERE b = :b; END;", 27, 19, NULL, "a/out b/in" ),
    Accept( "DECLARE CURSOR c IS SELECT a FROM t; v INT; BEGIN OPEN c; FETCH c INTO :v; CLOSE c; END;", 27, 19, NULL,
            "v/out" ),
    Accept( "DECLARE c CURSOR FOR SELECT a FROM t; BEGIN NULL; END;", 27, 19 ),
    Accept( "BEGIN IF :a > 0 THEN :b := 1; ELSIF :a < 0 THEN :b := -1; ELSE :b := 0; END IF; END;", 27, 19, NULL,
            "a/in b/out a/in b/out b/out" ),
    Accept( "BEGIN FOR i IN 1..10 LOOP INSERT INTO t VALUES (i); END LOOP; END;", 27, 19 ),
    Accept( "BEGIN FOR i IN REVERSE 1 .. :n LOOP NULL; END LOOP; END;", 27, 19, NULL, "n/in" ),
    Accept( "BEGIN FOR r IN (SELECT a FROM t) LOOP :s := :s + r.a; END LOOP; END;", 27, 19, NULL, "s/out s/in" ),
    Accept( "BEGIN WHILE x < 10 LOOP x := x + 1; EXIT WHEN x = 5; END LOOP; LOOP EXIT; END LOOP; END;", 27, 19 ),
    Accept( "BEGIN CASE :a WHEN 1 THEN NULL; ELSE :b := 2; END CASE; END;", 27, 19, NULL, "a/in b/out" ),
    Accept( "BEGIN UPDATE t SET a = :a; DELETE FROM t WHERE b = :b; COMMIT; END;", 27, 19, NULL, "a/in b/in" ),
    Accept( "BEGIN BEGIN NULL; END; p(1, :x); END;", 27, 19, NULL, "x/in" ),
    Accept( "BEGIN NULL; EXCEPTION WHEN NO_DATA_FOUND OR OTHERS THEN :e := SQLCODE; RAISE; END;", 27, 19, NULL,
            "e/out" ),
    Accept( "BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;", 27, 19 ),
    Accept( "BEGIN RETURN CASE WHEN :a > 0 THEN 1 ELSE 0 END; END;", 27, 19, NULL, "a/in" ),
    Accept( "DECLARE PROCEDURE p (a INT) IS v INT; BEGIN v := a; END; BEGIN p(:x); END;", 27, 19, NULL, "x/in" ),
    Accept( "DECLARE FUNCTION f RETURN INT AS BEGIN RETURN 1; END f; BEGIN :r := f; END;", 27, 19, NULL, "r/out" ),

    /* empty */
    Accept( ";", -2, -2 ),
    Accept( "", -2, -2 ),

    /* text that is not SQL: the caret under the first token that cannot continue */
    Reject( "select from where", kSyntax, 1, 8 ),
    Reject( "update set", kSyntax, 1, 8 ),
    Reject( "insert t values", kSyntax, 1, 8 ),
    Reject( "create table (a int)", kSyntax, 1, 14 ),
    Reject( "SELECT * FORM t", kSyntax, 1, 10 ),
    Reject( "FROBNICATE t", kSyntax, 1, 1 ),
    Reject( "SELECT a FROM t WHERE", kSyntax, 1, 17 ),
    Reject( "SELECT a FROM t WHERE -- no condition\n  ", kSyntax, 1, 17 ),
    Reject( "SELECT a FROM t WHERE b = 1 c", kSyntax, 1, 29 ),
    Reject( "SELECT a FROM t\nWHERE (b = 1", kSyntax, 2, 12 ),
    Reject( "SELECT a FROM t WHERE b = 1)", kSyntax, 1, 28 ),
    Reject( "SELECT a, FROM t", kSyntax, 1, 11 ),
    Reject( "SELECT a FROM t GROUP a", kSyntax, 1, 23 ),
    Reject( "SELECT a FROM t t2 t3", kSyntax, 1, 20 ),
    Reject( "SELECT CASE WHEN a THEN b FROM t", kSyntax, 1, 27 ),
    Reject( "INSERT INTO t VALUES 1", kSyntax, 1, 22 ),
    Reject( "INSERT INTO t (a b) VALUES (1)", kSyntax, 1, 18 ),
    Reject( "UPDATE t SET a 1", kSyntax, 1, 16 ),
    Reject( "UPDATE t SET a = 1 WHERE", kSyntax, 1, 20 ),
    Reject( "DELETE FROM", kSyntax, 1, 8 ),
    Reject( "DROP TABLE", kSyntax, 1, 6 ),
    Reject( "CREATE THING x", kSyntax, 1, 8 ),
    Reject( "ALTER SESSION x", kSyntax, 1, 15 ),
    Reject( "ANALYZE t", kSyntax, 1, 9 ),
    Reject( "TRUNCATE t", kSyntax, 1, 10 ),
    Reject( "SAVEPOINT", kSyntax, 1, 1 ),
    Reject( "RELEASE s", kSyntax, 1, 9 ),
    Reject( "LOCK t", kSyntax, 1, 6 ),
    Reject( "COMMENT t", kSyntax, 1, 9 ),
    Reject( "SET x = 1", kSyntax, 1, 5 ),
    Reject( "ROLLBACK TO", kSyntax, 1, 10 ),
    Reject( "OPEN", kSyntax, 1, 1 ),
    Reject( "FETCH c INTO", kSyntax, 1, 9 ),
    Reject( "CALL (1)", kSyntax, 1, 6 ),
    Reject( "BEGIN NULL; END IF;", kSyntax, 1, 17 ),
    Reject( "BEGIN IF a THEN NULL; END; END;", kSyntax, 1, 26 ),
    Reject( "BEGIN :x = 1; END;", kSyntax, 1, 10 ),
    Reject( "BEGIN NULL END;", kSyntax, 1, 12 ),
    Reject( "BEGIN NULL;", kSyntax, 1, 11 ),
    Reject( "DECLARE c CURSOR FOR", kSyntax, 1, 18 ),
    Reject( "SELECT 1 FROM DUAL;;", kSyntax, 1, 20 ),
    Reject( "SELECT a FROM t; SELECT b FROM u", kSyntax, 1, 18 ),
    Reject( "GRANT", kSyntax, 1, 1 ),

    /* parameter markers, END-EXEC, hints */
    Reject( "SELECT * FROM t WHERE a = ?", kSyntax, 1, 27 ),
    Reject( "SELECT * FROM t LIMIT ?", kSyntax, 1, 23 ),
    Reject( "INSERT INTO t VALUES (1, ?)", kSyntax, 1, 26 ),
    Reject( "CREATE TABLE t AS SELECT * FROM u WHERE a = ?", kSyntax, 1, 45 ),
    Reject( "EXECUTE SELECT 1 END-EXEC", kSyntax, 1, 18 ),
    Reject( "SELECT /*+ FULL(t) * FROM t", kSyntax, 1, 27 ),
    Reject( "INSERT /*+ x */ INTO t VALUES (1)", kSyntax, 1, 8 ),

    /* bad host-variable names */
    Reject( "SELECT a FROM t WHERE b = :", kSyntax, 1, 27 ),
    Reject( "SELECT a FROM t WHERE b = :(", kSyntax, 1, 28 ),
    Reject( "SELECT a FROM t WHERE b = :'x'", kSyntax, 1, 28 ),
    Reject( "SELECT a INTO :x INDICATOR :'i' FROM t", kSyntax, 1, 29 ),

    /* constructs the product does not support */
    Reject( "WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 1 ),
    Reject( "WITH RECURSIVE x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 1 ),
    Reject( "SELECT * FROM (WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x)", kNotSupported, 1, 16 ),
    Reject( "INSERT INTO t WITH x AS (SELECT 1 FROM DUAL) SELECT * FROM x", kNotSupported, 1, 15 ),
    Reject( "SELECT a FROM t UNION CORRESPONDING SELECT a FROM u", kNotSupported, 1, 23 ),
    Reject( "SELECT a FROM t EXCEPT ALL CORRESPONDING BY (a) SELECT a FROM u", kNotSupported, 1, 28 ),
    Reject( "SELECT CURRENT_ROLE FROM dual", kNotSupported, 1, 8 ),
    Reject( "SELECT a FROM t WHERE b = SYSTEM_USER", kNotSupported, 1, 27 ),
    Reject( "SELECT CURRENT_PATH FROM dual", kNotSupported, 1, 8 ),
    Reject( "CREATE TABLE t (a NATIONAL CHARACTER(3))", kNotSupported, 1, 19 ),
    Reject( "CREATE TABLE t (a NATIONAL CHAR VARYING(3))", kNotSupported, 1, 19 ),
    Reject( "CREATE TABLE t (a NCHAR(3))", kNotSupported, 1, 19 ),
    Reject( "ALTER TABLE t ADD b VARCHAR(3) COLLATE x", kNotSupported, 1, 32 ),
    Reject( "SELECT CAST(a AS NCHAR(3)) FROM t", kNotSupported, 1, 18 ),
    Reject( "SELECT CAST(a AS VARCHAR(3) COLLATE x) FROM t", kNotSupported, 1, 29 ),
    Reject( "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", kNotSupported, 1, 33 ),
    Reject( "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", kNotSupported, 1, 33 ),
    Reject( "SET TRANSACTION DIAGNOSTICS SIZE 5", kNotSupported, 1, 17 ),
    Reject( "COMMIT RELEASE", kNotSupported, 1, 8 ),
    Reject( "COMMIT WORK RELEASE", kNotSupported, 1, 13 ),
    Reject( "ROLLBACK WORK RELEASE", kNotSupported, 1, 15 ),
    Reject( "DECLARE s STATEMENT", kNotSupported, 1, 1 ),
    Reject( "DECLARE c CURSOR FOR s", kNotSupported, 1, 22 ),
    Reject( "OPEN c USING :a", kNotSupported, 1, 8 ),
    Reject( "CONNECT TO x", kNotSupported, 1, 1 ),
    Reject( "DISCONNECT x", kNotSupported, 1, 1 ),
    Reject( "PREPARE s FROM 'x'", kNotSupported, 1, 1 ),
    Reject( "EXECUTE s", kNotSupported, 1, 1 ),
    Reject( "RETURN 1", kNotSupported, 1, 1 ),
    Reject( "VIEW x", kNotSupported, 1, 1 ),
};

std::string References( const ztqSqlTree * aTree )
{
    static const char * sKinds[] = { "?", "in", "out", "inout", "ind" };
    std::ostringstream  sOut;

    for( const ztqHostVariable * sVar = aTree->mHostVarList; sVar != NULL; sVar = sVar->mNext )
    {
        if( sVar != aTree->mHostVarList )
        {
            sOut << " ";
        }
        sOut << sVar->mName << "/"
             << ( ( sVar->mBindType >= 0 ) && ( sVar->mBindType <= 4 ) ? sKinds[sVar->mBindType] : "?" );
        if( sVar->mIndicatorVariable != NULL )
        {
            sOut << ">" << sVar->mIndicatorVariable->mName;
            EXPECT_EQ( sVar->mNext, sVar->mIndicatorVariable ) << sVar->mName;
        }
    }
    return sOut.str();
}

/* Line and column of the first caret of a caret text. */
void CaretPosition( const char * aDetail, stlInt32 * aLine, stlInt32 * aColumn )
{
    std::string sDetail = ( aDetail == NULL ) ? "" : aDetail;
    size_t      sMarker = sDetail.find( '\n', 1 );
    size_t      sCaret;
    size_t      sAt = sDetail.rfind( "Error at line " );

    *aLine = -1;
    *aColumn = -1;
    if( ( sMarker == std::string::npos ) || ( sAt == std::string::npos ) )
    {
        return;
    }
    sCaret = sDetail.find( '^', sMarker );
    if( sCaret == std::string::npos )
    {
        return;
    }
    *aColumn = (stlInt32)( sCaret - sMarker );
    *aLine = std::stoi( sDetail.substr( sAt + 14 ) );
}


/* Classifies one statement of a corpus and checks its outcome. */
void ExpectCorpusCase( const CorpusCase & aCase, stlRegionMem * aRegion, stlErrorStack * aErrorStack )
{
    SCOPED_TRACE( aCase.mText );
    std::string  sText = aCase.mText;
    ztqSqlTree * sTree = NULL;
    stlStatus    sStatus;

    STL_INIT_ERROR_STACK( aErrorStack );
    sStatus = ztqSqlParseIt( sText.data(), aRegion, &sTree, aErrorStack );

    if( aCase.mError == 0 )
    {
        ASSERT_EQ( sStatus, STL_SUCCESS ) << stlGetLastDetailErrorMessage( aErrorStack );
        if( aCase.mStmtType == -2 )
        {
            EXPECT_EQ( sTree, ZTQ_SQL_TREE_NOTHING );
            return;
        }
        ASSERT_NE( sTree, nullptr );
        ASSERT_NE( sTree, ZTQ_SQL_TREE_NOTHING );
        EXPECT_EQ( sTree->mKind, 1 );
        EXPECT_EQ( sTree->mStmtType, aCase.mStmtType );
        EXPECT_EQ( sTree->mObjectType, aCase.mObjectType );
        EXPECT_STREQ( sTree->mName, aCase.mName );
        EXPECT_EQ( References( sTree ), aCase.mReferences );
        return;
    }

    stlInt32 sLine;
    stlInt32 sColumn;

    ASSERT_EQ( sStatus, STL_FAILURE );
    EXPECT_EQ( sTree, nullptr );
    EXPECT_EQ( stlGetLastErrorCode( aErrorStack ), kSyntax );
    EXPECT_EQ( stlGetErrorStackDepth( aErrorStack ), ( aCase.mError == kNotSupported ) ? 2 : 1 );
    if( aCase.mError == kNotSupported )
    {
        EXPECT_EQ( aErrorStack->mErrorData[0].mErrorCode, kNotSupported );
    }
    CaretPosition( stlGetLastDetailErrorMessage( aErrorStack ), &sLine, &sColumn );
    EXPECT_EQ( sLine, aCase.mLine ) << stlGetLastDetailErrorMessage( aErrorStack );
    EXPECT_EQ( sColumn, aCase.mColumn ) << stlGetLastDetailErrorMessage( aErrorStack );
}

TEST_F( SqlParserTest, EveryStatementClassifiedOrRejectedAtItsToken )
{
    for( const CorpusCase & sCase : gCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

/*
 * Statements the server runs that name a table of one cluster member or of
 * every active one, and the implicit cursor's attributes in PSM blocks.
 */
const CorpusCase gMemberAndCursorCorpus[] =
{
    /* a member suffix wherever a table is named */
    Accept( "SELECT STATUS FROM X$INSTANCE@LOCAL", 0, 10 ),
    Accept( "SELECT STATUS FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL;", 0, 10 ),
    Accept( "SELECT * FROM \"Crate Yard\".\"Pallet\"@LOCAL WHERE 1 = 0", 0, 10 ),
    Accept( "select w.id from depot.widget@local w where w.id > 3", 0, 10 ),
    Accept( "SELECT a.X, b.Y FROM DEPOT.KEGS@LOCAL AS a, DEPOT.BARRELS@LOCAL AS b WHERE a.X = b.Y", 0, 10 ),
    Accept( "SELECT MAX( s.PCT ) FROM DEPOT.BINS@GLOBAL[IGNORE_INACTIVE_MEMBER] s GROUP BY s.OWNER", 0, 10 ),
    Accept( "SELECT * FROM DEPOT.BINS @GLOBAL [ IGNORE_INACTIVE_MEMBER ]", 0, 10 ),
    Accept( "SELECT * FROM DEPOT.BINS@GLOBAL", 0, 10 ),
    Accept( "SELECT k.A FROM DEPOT.KEGS@LOCAL k JOIN DEPOT.LIDS@GLOBAL[IGNORE_INACTIVE_MEMBER] l ON k.A = l.A "
            "LEFT OUTER JOIN DEPOT.TAPS@LOCAL USING (A)", 0, 10 ),
    Accept( "SELECT A INTO :found FROM DEPOT.KEGS@LOCAL WHERE B = :wanted", 1, 10, NULL, "found/out wanted/in" ),
    Accept( "SELECT A FROM T1 WHERE B IN (SELECT B FROM DEPOT.KEGS@LOCAL)", 0, 10 ),
    Accept( "INSERT INTO DEPOT.KEGS@LOCAL (A) VALUES (:a)", 4, 10, NULL, "a/in" ),
    Accept( "INSERT INTO DEPOT.KEGS@LOCAL SELECT * FROM DEPOT.KEGS@GLOBAL[IGNORE_INACTIVE_MEMBER]", 4, 10 ),
    Accept( "UPDATE DEPOT.KEGS@LOCAL k SET A = 1 WHERE B = :b", 5, 10, NULL, "b/in" ),
    Accept( "DELETE FROM DEPOT.KEGS@LOCAL WHERE A = 1", 6, 10 ),
    Accept( "LOCK TABLE DEPOT.KEGS@LOCAL IN EXCLUSIVE MODE", 24, 10 ),
    Accept( "DECLARE cur CURSOR FOR SELECT A FROM DEPOT.KEGS@LOCAL", 18, 19, "CUR" ),
    Accept( "BEGIN SELECT A INTO :x FROM DEPOT.KEGS@LOCAL; END;", 27, 19, NULL, "x/out" ),
    Accept( "SELECT   CAST( xctrl.GROUP_ID AS NUMBER ), xctrl.MEMBER_NAME, CAST( xloc.HOST AS VARCHAR(128 OCTETS) )FROM   "
            "FIXED_TABLE_SCHEMA.X$CONTROLFILE_CLUSTER_MEMBER@LOCAL AS xctrl, FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION@LOCAL "
            "AS xloc WHERE xctrl.MEMBER_NAME IS NOT NULL   AND xctrl.MEMBER_NAME = xloc.MEMBER_NAME", 0, 10 ),
    Accept( "SELECT TO_NUMBER( SPLIT_PART( VALUE_STR, '.', 1 ) ) FROM FIXED_TABLE_SCHEMA.X$SM_SYSTEM_INFO@LOCAL "
            "WHERE NAME = 'LOCAL_SCN'", 0, 10 ),
    Accept( "SELECT loc.NAME, glob.PCT FROM DEPOT.BINS@LOCAL loc, "
            "( SELECT b.OWNER, MAX( b.PCT ) AS PCT FROM DEPOT.BINS@GLOBAL[IGNORE_INACTIVE_MEMBER] b, "
            "FIXED_TABLE_SCHEMA.X$BIN_CACHE@GLOBAL[IGNORE_INACTIVE_MEMBER] c "
            "WHERE b.CLUSTER_MEMBER_ID = c.CLUSTER_MEMBER_ID GROUP BY b.OWNER ) glob WHERE loc.NAME = glob.OWNER", 0, 10 ),
    Accept( "BEGIN FOR r IN ( SELECT A FROM DEPOT.KEGS@LOCAL ) LOOP NULL; END LOOP; END;", 27, 19 ),
    Accept( "SELECT A FROM DEPOT.KEGS@LOCAL UNION ALL SELECT A FROM DEPOT.KEGS@GLOBAL ORDER BY 1", 0, 10 ),
    Reject( "SELECT * FROM DEPOT.KEGS@", kSyntax, 1, 25 ),
    Reject( "SELECT * FROM DEPOT.KEGS@LOCAL@LOCAL", kSyntax, 1, 31 ),
    Reject( "SELECT * FROM DEPOT.KEGS@GLOBAL[IGNORE_INACTIVE_MEMBER", kSyntax, 1, 33 ),
    Reject( "SELECT * FROM DEPOT.KEGS@GLOBAL[]", kSyntax, 1, 33 ),
    Reject( "SELECT * FROM DEPOT.KEGS@'M1'", kSyntax, 1, 26 ),

    /* the implicit cursor's attributes */
    Accept( "BEGIN UPDATE KEGS SET A = 1; :n := SQL%ROWCOUNT; END;", 27, 19, NULL, "n/out" ),
    Accept( "BEGIN :n := sql % rowcount; END;", 27, 19, NULL, "n/out" ),
    Accept( "BEGIN DELETE FROM KEGS; IF SQL%FOUND THEN :gone := SQL%ROWCOUNT; END IF; END;", 27, 19, NULL,
            "gone/out" ),
    Accept( "BEGIN IF SQL%NOTFOUND OR NOT SQL%ISOPEN THEN NULL; END IF; END;", 27, 19 ),
    Accept( "BEGIN :k := CASE WHEN SQL%ROWCOUNT > 0 THEN SQL%ROWCOUNT * 2 ELSE 0 END; END;", 27, 19, NULL, "k/out" ),
    Accept( "DECLARE cnt INTEGER; BEGIN UPDATE KEGS SET A = 2; cnt := SQL%ROWCOUNT; :cnt := cnt; END;", 27, 19,
            NULL, "cnt/out" ),
    Accept( "BEGIN INSERT INTO LOG1 VALUES (SQL%ROWCOUNT); END;", 27, 19 ),
    Accept( "BEGIN WHILE SQL%FOUND LOOP DELETE FROM KEGS WHERE ROWNUM < 10; END LOOP; END;", 27, 19 ),
    Accept( "BEGIN UPDATE KEGS SET A = 0; EXIT WHEN SQL%NOTFOUND; END;", 27, 19 ),
    Reject( "BEGIN :n := SQL%; END;", kSyntax, 1, 17 ),
    Reject( "BEGIN :n := SQL%BOGUS; END;", kSyntax, 1, 17 ),
    Reject( "BEGIN :n := SQL; END;", kSyntax, 1, 13 ),
};

/* Typed literals of the zoned types, next to the plain ones. */
const CorpusCase gZonedLiteralCorpus[] =
{
    Accept( "SELECT TIME WITH TIME ZONE '14:07:09 +09:00' FROM DUAL", 0, 10 ),
    Accept( "SELECT TIMESTAMP WITH TIME ZONE '2031-05-06 07:08:09 -04:30', TIMESTAMP '2031-05-06 07:08:09' FROM DUAL",
            0, 10 ),
    Accept( "SELECT a FROM t WHERE b < TIMESTAMP\n  WITH   TIME ZONE '2031-05-06 07:08:09 +01:00' AND c = :c", 0, 10,
            NULL, "c/in" ),
    Accept( "INSERT INTO t VALUES (TIME WITH TIME ZONE '01:02:03 +00:00')", 4, 10 ),
    Accept( "SELECT CAST(a AS TIMESTAMP WITH TIME ZONE) FROM t", 0, 10 ),
    Reject( "SELECT TIME WITH TIME ZONE FROM DUAL", kSyntax, 1, 13 ),
    Reject( "SELECT DATE WITH TIME ZONE '2031-05-06' FROM DUAL", kSyntax, 1, 13 ),
};

TEST_F( SqlParserTest, ZonedTypedLiterals )
{
    for( const CorpusCase & sCase : gZonedLiteralCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

TEST_F( SqlParserTest, MemberSuffixesAndImplicitCursorAttributes )
{
    for( const CorpusCase & sCase : gMemberAndCursorCorpus )
    {
        ExpectCorpusCase( sCase, &mRegion, &mErrorStack );
    }
}

TEST_F( SqlParserTest, UnsupportedConstructIsMarkedWithOneCaret )
{
    std::string  sText = "SELECT a\n  FROM t UNION CORRESPONDING SELECT a FROM u";
    ztqSqlTree * sTree = NULL;

    ASSERT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ), STL_FAILURE );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( &mErrorStack ),
                  "\n  FROM t UNION CORRESPONDING SELECT a FROM u\n"
                  "               ^\nError at line 2" );
}

TEST_F( SqlParserTest, DeepNestingIsASyntaxErrorNotACrash )
{
    struct Case
    {
        std::string mText;
        bool        mAccepted;
    };
    /*
     * "((" may open a subquery or an expression: a subquery that failed from
     * a token is not tried again there, or each level doubles the work and a
     * few hundred bytes take hours.
     */
    std::string sUnit = "SELECT ((SEL" + std::string( 20, '(' );
    std::string sCall;
    std::string sClose;
    for( int i = 0; i < 20; i++ )
    {
        sCall += "f((";
        sClose += "))";
    }
    const Case sCases[] =
    {
        { sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit + sUnit, false },
        { "SELECT " + sCall + "1" + sClose + " FROM DUAL", true },
        { "SELECT " + sCall + "(SELECT 1 FROM DUAL)" + sClose + " FROM DUAL", true },
        { "SELECT " + sCall + "(SELECT 1 FROM DUAL" + sClose + " FROM DUAL", false },
        { "SELECT " + std::string( 150, '(' ) + "1" + std::string( 150, ')' ) + " FROM DUAL", true },
        { "SELECT " + std::string( 5000, '(' ) + "1" + std::string( 5000, ')' ) + " FROM DUAL", false },
        { "SELECT * FROM t WHERE " + std::string( 5000, '(' ) + "a = 1", false },
        { "CREATE TABLE t " + std::string( 5000, '(' ), false },
        { std::string( 3000, '(' ) + "SELECT 1 FROM DUAL" + std::string( 3000, ')' ), false },
    };

    for( const Case & sCase : sCases )
    {
        std::string  sText = sCase.mText;
        ztqSqlTree * sTree = NULL;

        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ),
                   sCase.mAccepted ? STL_SUCCESS : STL_FAILURE ) << sCase.mText.substr( 0, 40 );
        if( !sCase.mAccepted )
        {
            EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax );
        }
    }
}

/* Token texts of the dialect for the random statements: words, punctuation, literals, host variables. */
const char * const gRandomTokens[] =
{
    "SELECT", "FROM", "WHERE", "INTO", "INSERT", "UPDATE", "DELETE", "SET", "VALUES", "CREATE", "DROP", "ALTER",
    "TABLE", "VIEW", "INDEX", "AS", "ON", "AND", "OR", "NOT", "NULL", "IS", "IN", "BETWEEN", "LIKE", "CASE", "WHEN",
    "THEN", "ELSE", "END", "BEGIN", "DECLARE", "CURSOR", "FOR", "OPEN", "CLOSE", "FETCH", "IF", "LOOP", "WHILE",
    "EXCEPTION", "UNION", "ALL", "DISTINCT", "ORDER", "BY", "GROUP", "HAVING", "JOIN", "LEFT", "OUTER", "USING",
    "LIMIT", "OFFSET", "FIRST", "ROWS", "ONLY", "WITH", "COMMIT", "ROLLBACK", "SAVEPOINT", "GRANT", "CALL", "EXISTS",
    "CAST", "INTERVAL", "DAY", "TO", "SECOND", "RETURNING", "INDICATOR", "CURRENT", "OF", "SESSION", "TRANSACTION",
    "READ", "COUNT", "OVER", "PARTITION", "t", "a", "b", "\"Q x\"", "1", "2.5", "1e3", "'s'", "X'0A'", "(", ")",
    "(", ")", ",", ";", ".", "*", "+", "-", "/", "||", "=", "<>", "<", ">=", ":", ":x", ":1", ":=", "..", "?",
    "/*+", "*/", "<<", ">>", "(+)", "END-EXEC", "!", "%", "[", "$", "'", "\"",
};

/* Statement heads, so that the random texts reach into every statement form. */
const char * const gRandomHeads[] =
{
    "", "SELECT", "SELECT a FROM t WHERE", "INSERT INTO t", "UPDATE t SET", "DELETE FROM t", "CREATE TABLE t",
    "BEGIN", "DECLARE c CURSOR FOR SELECT", "FETCH c INTO", "CALL p(", "SET TRANSACTION", "ALTER SESSION SET",
    "ROLLBACK", "COMMIT", "(SELECT", "<<l>> BEGIN", "DECLARE x INT; BEGIN",
};

TEST_F( SqlParserTest, RandomTextsEndInATreeOrASyntaxError )
{
    std::mt19937                            sRandom( 20261214 );
    std::uniform_int_distribution<size_t>   sTokenPick( 0, STL_ARRAY_SIZE( gRandomTokens ) - 1 );
    std::uniform_int_distribution<size_t>   sHeadPick( 0, STL_ARRAY_SIZE( gRandomHeads ) - 1 );
    std::uniform_int_distribution<int>      sLengthPick( 0, 24 );
    stlInt32                                sAccepted = 0;
    stlInt32                                sRejected = 0;

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        std::string sText = gRandomHeads[sHeadPick( sRandom )];
        stlInt32    sLength = sLengthPick( sRandom );

        for( stlInt32 j = 0; j < sLength; j++ )
        {
            sText += ( sRandom() % 5 == 0 ) ? "\n" : " ";
            sText += gRandomTokens[sTokenPick( sRandom )];
        }

        ztqSqlTree * sTree = NULL;
        stlRegionMark sMark;

        ASSERT_EQ( stlMarkRegionMem( &mRegion, &sMark ), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( ztqSqlParseIt( sText.data(), &mRegion, &sTree, &mErrorStack ) == STL_SUCCESS )
        {
            ASSERT_NE( sTree, nullptr ) << sText;
            if( sTree != ZTQ_SQL_TREE_NOTHING )
            {
                EXPECT_GE( sTree->mStmtType, 0 ) << sText;
                EXPECT_LT( sTree->mStmtType, ZTQ_STMT_MAX ) << sText;
            }
            sAccepted++;
        }
        else
        {
            ASSERT_EQ( sTree, nullptr ) << sText;
            ASSERT_EQ( stlGetLastErrorCode( &mErrorStack ), kSyntax ) << sText;
            sRejected++;
        }
        ASSERT_EQ( stlRestoreRegionMem( &mRegion, &sMark, STL_TRUE ), STL_SUCCESS );
    }
    /* both outcomes occur, or the texts never reached the grammar */
    EXPECT_GT( sAccepted, 0 );
    EXPECT_GT( sRejected, 0 );
}

}  // namespace
